#pragma once
// The search page of the entry screen ("仕訳検索") and the journal list in date order.
//
// The search condition is put together from the criteria the user typed. Every typed value
// (codes, description, amounts) and the date range reach SQL as bound parameters; the
// description is matched as literal text ("%" and "_" typed by the user match themselves).

#include "common/Money.h"
#include "journal/JournalLines.h"
#include "store/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace mdr {

struct JournalSearchCriteria {
    QString debitCode = {};  // empty: not a criterion
    QString creditCode = {};
    QString description = {};              // contained in tekiyou1 or tekiyou2; empty: any
    std::optional<Money> amountFrom = {};  // the amount range counts only with its lower bound
    std::optional<Money> amountTo = {};    // no upper bound: every amount from the lower one on
    QDate from = {}, to = {};              // both ends included
    // Text of a counterparty in tekiyou1 or tekiyou2, compared after searchFold on both sides:
    // "ｶ)ﾐﾄﾞﾘ" finds "カ）ミドリ" and "かﾐどり". Empty: any.
    QString counterparty = {};
};

// The WHERE condition (without "WHERE") and its parameters, in order:
//  1. codes: equal debit and credit code: either side has it; two different codes: that
//     debit code and that credit code; one code: that side has it;
//  2. description: tekiyou1 or tekiyou2 contains it, joined with "and";
//  3. amount range (with a lower bound): the conditions so far in parentheses, "and" the debit
//     or the credit amount within the bounds;
//  4. always "and" the date within the range.
struct SearchCondition {
    QString sql;
    std::vector<std::pair<QString, QVariant>> parameters;  // name (":PM1"...) and value
};
SearchCondition buildSearchCondition(const JournalSearchCriteria& criteria);

// The matching lines ordered by hizuke, SNo, Sub_No; account and sub-account names as stored
// (blanks kept). The counterparty is matched on the lines the condition found.
std::vector<JournalLine> searchJournal(const Database& unit, const JournalSearchCriteria& criteria);

// Every line of the journal in date order (hizuke, SNo, Sub_No), account names without blanks.
void forEachJournalLineByDate(const Database& unit, const std::function<void(const JournalLine&)>& visit);

// Text as the counterparty search compares it: compatibility forms composed (half-width kana
// and full-width letters, digits and signs to their usual width), hiragana as katakana, case
// folded, blanks removed.
QString searchFold(const QString& text);

// "LIKE" text that matches `text` literally anywhere, for "ESCAPE '\'".
QString containsPattern(const QString& text);

}  // namespace mdr
