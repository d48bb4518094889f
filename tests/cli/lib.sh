# What the transcripts share; each *.t.sh sources it first. $CLI is the tool, $DIR a fresh
# program folder (see run_transcripts.sh).

expect() {  # expect NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "$1: expected [$2] got [$3]"; exit 1; fi
}
cli() { $CLI --program-dir "$DIR" "$@"; }
bars() { tr '\t' '|'; }  # tab-separated output made readable

# The journal's columns, as the header line of every journal and voucher CSV.
header='"SNo","Sub_No","hizuke","Lcode","Rcode","LHcode","RHcode","Lkingaku","Rkingaku","tekiyou1","tekiyou2","LflgS","RflgS","FlgT","FlgU","FlgV","FlgW","cnect","FlgX","FlgY","FlgZ"'

voucher() {  # voucher FILE LINE... : a voucher file with the journal's header, CR LF line ends
  local file="$DIR/$1"; shift
  printf '%s\r\n' "$header" "$@" > "$file"
}
