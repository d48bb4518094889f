#pragma once
// An exact amount of money: a count of 1/10000 yen in 64 bits. Sums and roll-ups never go
// through floating point. Stored in MONEY columns as INTEGER when whole, REAL otherwise.

#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace mdr {

// The largest amount an entry, a file or a command may carry: twelve digits of yen.
inline constexpr std::int64_t kMaxAmountYen = 999'999'999'999;
inline constexpr char kAmountTooLarge[] = "金額は 999,999,999,999 円までです。";
inline constexpr char kSumTooLarge[] = "合計が大きすぎて計算できません。";

// A sum or difference that would not fit: its what() is kSumTooLarge (UTF-8).
class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error(kSumTooLarge) {}
};

class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromYen(std::int64_t yen) { return Money(yen * kScale); }
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }

    // Reads a MONEY column value: integer yen, a real with up to four decimals, or text.
    // An empty or null value gives nullopt; text that is no number too.
    static std::optional<Money> fromVariant(const QVariant& value);
    // Parses typed text such as "-1,234" or "12.5"; nullopt when it is not a number or its
    // size passes kMaxAmountYen.
    static std::optional<Money> parse(const QString& text);
    // True when the text is a number that parse refuses only for its size.
    static bool exceedsLimit(const QString& text);
    // The sum, or nullopt when it would not fit.
    static std::optional<Money> checkedAdd(Money a, Money b);

    // |amount| <= kMaxAmountYen.
    constexpr bool withinLimit() const { return units_ >= -kMaxAmountYen * kScale && units_ <= kMaxAmountYen * kScale; }

    constexpr std::int64_t units() const { return units_; }
    constexpr bool isWhole() const { return units_ % kScale == 0; }
    // Whole yen, rounded half away from zero.
    std::int64_t roundedYen() const;
    double toDouble() const { return static_cast<double>(units_) / kScale; }

    // The value to bind for a MONEY column: qlonglong yen when whole, double otherwise.
    QVariant toVariant() const;
    // "#,###" style: thousands separators, no decimals (rounded), empty for zero when asked.
    QString format(bool zeroAsEmpty = true) const;
    // Plain text without separators; decimals only when not whole ("1234", "-12.5").
    QString toPlainString() const;

    // Sums and differences are checked: one that would not fit throws MoneyOverflow instead
    // of wrapping round.
    constexpr Money operator+(Money other) const {
        Money sum;
        if (__builtin_add_overflow(units_, other.units_, &sum.units_)) throw MoneyOverflow();
        return sum;
    }
    constexpr Money operator-(Money other) const {
        Money difference;
        if (__builtin_sub_overflow(units_, other.units_, &difference.units_)) throw MoneyOverflow();
        return difference;
    }
    constexpr Money operator-() const { return Money() - *this; }
    constexpr Money& operator+=(Money other) { return *this = *this + other; }
    constexpr Money& operator-=(Money other) { return *this = *this - other; }
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return units_ == 0; }

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

}  // namespace mdr
