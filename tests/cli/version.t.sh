# --version prints the program and its version on stdout and needs no program folder.
out="$("$CLI" --version)"
echo "$out"
[[ "$out" =~ ^mdrE5cli\ [0-9]+\.[0-9]+ ]]
