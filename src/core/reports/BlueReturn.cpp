#include "reports/BlueReturn.h"

#include "store/Database.h"
#include "store/Workspace.h"

#include <QSet>

#include <utility>

namespace mdr {

namespace {

using Section = BlueReturnSection;

// The general form is form 0 of the mapping table.
constexpr int kGeneralForm = 0;

const std::vector<BlueReturnTarget> kTargets = {
    // page 1 and 2: 損益計算書, 月別売上
    {"sales", "売上（収入）金額", Section::Income, 1, false},
    {"household", "家事消費等", Section::Income, 1, false},
    {"miscIncome", "雑収入", Section::Income, 1, false},
    {"openingInventory", "期首商品（製品）棚卸高", Section::Income, 0, false},
    {"purchases", "仕入金額（製品製造原価）", Section::Income, 0, false},
    {"closingInventory", "期末商品（製品）棚卸高", Section::Income, 1, false},
    {"taxes", "租税公課", Section::Income, 0, false},
    {"packing", "荷造運賃", Section::Income, 0, false},
    {"utilities", "水道光熱費", Section::Income, 0, false},
    {"travel", "旅費交通費", Section::Income, 0, false},
    {"communication", "通信費", Section::Income, 0, false},
    {"advertising", "広告宣伝費", Section::Income, 0, false},
    {"entertainment", "接待交際費", Section::Income, 0, false},
    {"insurance", "損害保険料", Section::Income, 0, false},
    {"repairs", "修繕費", Section::Income, 0, false},
    {"supplies", "消耗品費", Section::Income, 0, false},
    {"depreciation", "減価償却費", Section::Income, 0, false},
    {"welfare", "福利厚生費", Section::Income, 0, false},
    {"wages", "給料賃金", Section::Income, 0, false},
    {"outsourcing", "外注工賃", Section::Income, 0, false},
    {"interest", "利子割引料", Section::Income, 0, false},
    {"rent", "地代家賃", Section::Income, 0, false},
    {"badDebts", "貸倒金", Section::Income, 0, false},
    {"free1", "（空欄１）", Section::Income, 0, true},
    {"free2", "（空欄２）", Section::Income, 0, true},
    {"free3", "（空欄３）", Section::Income, 0, true},
    {"free4", "（空欄４）", Section::Income, 0, true},
    {"free5", "（空欄５）", Section::Income, 0, true},
    {"free6", "（空欄６）", Section::Income, 0, true},
    {"misc", "雑費", Section::Income, 0, false},
    {"reversalBadDebt", "繰戻額等　貸倒引当金", Section::Income, 1, false},
    {"reversalOther", "繰戻額等　（空欄）", Section::Income, 1, true},
    {"familyWages", "専従者給与", Section::Income, 0, false},
    {"provisionBadDebt", "繰入額等　貸倒引当金", Section::Income, 0, false},
    {"provisionOther", "繰入額等　（空欄）", Section::Income, 0, true},
    // page 4: 貸借対照表（資産負債調）
    {"cash", "現金", Section::Balance, 0, false},
    {"checking", "当座預金", Section::Balance, 0, false},
    {"timeDeposit", "定期預金", Section::Balance, 0, false},
    {"otherDeposit", "その他の預金", Section::Balance, 0, false},
    {"notesReceivable", "受取手形", Section::Balance, 0, false},
    {"receivable", "売掛金", Section::Balance, 0, false},
    {"securities", "有価証券", Section::Balance, 0, false},
    {"inventory", "棚卸資産", Section::Balance, 0, false},
    {"prepaid", "前払金", Section::Balance, 0, false},
    {"loansReceivable", "貸付金", Section::Balance, 0, false},
    {"buildings", "建物", Section::Balance, 0, false},
    {"buildingFixtures", "建物附属設備", Section::Balance, 0, false},
    {"machinery", "機械装置", Section::Balance, 0, false},
    {"vehicles", "車両運搬具", Section::Balance, 0, false},
    {"tools", "工具 器具 備品", Section::Balance, 0, false},
    {"land", "土地", Section::Balance, 0, false},
    {"assetFree1", "資産（空欄１）", Section::Balance, 0, true},
    {"assetFree2", "資産（空欄２）", Section::Balance, 0, true},
    {"assetFree3", "資産（空欄３）", Section::Balance, 0, true},
    {"assetFree4", "資産（空欄４）", Section::Balance, 0, true},
    {"ownerDrawings", "事業主貸", Section::Balance, 0, false},
    {"notesPayable", "支払手形", Section::Balance, 1, false},
    {"payable", "買掛金", Section::Balance, 1, false},
    {"loans", "借入金", Section::Balance, 1, false},
    {"accruedPayable", "未払金", Section::Balance, 1, false},
    {"advancesReceived", "前受金", Section::Balance, 1, false},
    {"depositsReceived", "預り金", Section::Balance, 1, false},
    {"liabilityFree1", "負債（空欄１）", Section::Balance, 1, true},
    {"liabilityFree2", "負債（空欄２）", Section::Balance, 1, true},
    {"liabilityFree3", "負債（空欄３）", Section::Balance, 1, true},
    {"liabilityFree4", "負債（空欄４）", Section::Balance, 1, true},
    {"allowanceBadDebt", "貸倒引当金", Section::Balance, 1, false},
    {"ownerContributions", "事業主借", Section::Balance, 1, false},
    {"capital", "元入金", Section::Balance, 1, false},
    {"incomeBefore", "青色申告特別控除前の所得金額", Section::Balance, 1, false},
    // page 4: 製造原価の計算
    {"openingMaterials", "期首原材料棚卸高", Section::Manufacturing, 0, false},
    {"materialPurchases", "原材料仕入高", Section::Manufacturing, 0, false},
    {"closingMaterials", "期末原材料棚卸高", Section::Manufacturing, 1, false},
    {"labor", "労務費", Section::Manufacturing, 0, false},
    {"mfgOutsourcing", "外注工賃", Section::Manufacturing, 0, false},
    {"power", "電力費", Section::Manufacturing, 0, false},
    {"mfgUtilities", "水道光熱費", Section::Manufacturing, 0, false},
    {"mfgRepairs", "修繕費", Section::Manufacturing, 0, false},
    {"mfgDepreciation", "減価償却費", Section::Manufacturing, 0, false},
    {"mfgFree1", "製造経費（空欄１）", Section::Manufacturing, 0, true},
    {"mfgFree2", "製造経費（空欄２）", Section::Manufacturing, 0, true},
    {"mfgFree3", "製造経費（空欄３）", Section::Manufacturing, 0, true},
    {"mfgMisc", "雑費", Section::Manufacturing, 0, false},
    {"openingWip", "期首半製品・仕掛品棚卸高", Section::Manufacturing, 0, false},
    {"closingWip", "期末半製品・仕掛品棚卸高", Section::Manufacturing, 1, false},
};

// Default targets by the compact account name, tried in order; `exact` names match whole,
// the others as a part of the name.
struct NameRule {
    const char* part;
    const char* key;
    Section section;
    bool exact;
};

const std::vector<NameRule> kNameRules = {
    {"雑収入", "miscIncome", Section::Income, false},
    {"家事消費", "household", Section::Income, false},
    {"期首商品", "openingInventory", Section::Income, false},
    {"期首製品", "openingInventory", Section::Income, false},
    {"期末商品", "closingInventory", Section::Income, false},
    {"期末製品", "closingInventory", Section::Income, false},
    {"当期製造原価", "purchases", Section::Income, false},
    {"仕入", "purchases", Section::Income, false},
    {"売上", "sales", Section::Income, false},
    {"租税公課", "taxes", Section::Income, true},
    {"荷造運賃", "packing", Section::Income, true},
    {"水道光熱費", "utilities", Section::Income, true},
    {"旅費交通費", "travel", Section::Income, true},
    {"通信費", "communication", Section::Income, true},
    {"広告宣伝費", "advertising", Section::Income, true},
    {"接待交際費", "entertainment", Section::Income, true},
    {"損害保険料", "insurance", Section::Income, true},
    {"修繕費", "repairs", Section::Income, true},
    {"消耗品費", "supplies", Section::Income, true},
    {"減価償却費", "depreciation", Section::Income, true},
    {"福利厚生費", "welfare", Section::Income, true},
    {"給料賃金", "wages", Section::Income, true},
    {"外注工賃", "outsourcing", Section::Income, true},
    {"利子割引料", "interest", Section::Income, true},
    {"地代家賃", "rent", Section::Income, true},
    {"貸倒金", "badDebts", Section::Income, true},
    {"雑費", "misc", Section::Income, true},
    {"貸倒引当金繰戻", "reversalBadDebt", Section::Income, false},
    {"専従者給与", "familyWages", Section::Income, false},
    {"貸倒引当金繰入", "provisionBadDebt", Section::Income, false},

    {"現金", "cash", Section::Balance, true},
    {"当座預金", "checking", Section::Balance, false},
    {"定期預金", "timeDeposit", Section::Balance, false},
    {"預金", "otherDeposit", Section::Balance, false},
    {"受取手形", "notesReceivable", Section::Balance, true},
    {"売掛金", "receivable", Section::Balance, true},
    {"有価証券", "securities", Section::Balance, true},
    {"棚卸資産", "inventory", Section::Balance, true},
    {"前払金", "prepaid", Section::Balance, true},
    {"貸付金", "loansReceivable", Section::Balance, true},
    {"建物附属設備", "buildingFixtures", Section::Balance, true},
    {"建物", "buildings", Section::Balance, true},
    {"機械装置", "machinery", Section::Balance, true},
    {"車両運搬具", "vehicles", Section::Balance, true},
    {"工具器具備品", "tools", Section::Balance, true},
    {"土地", "land", Section::Balance, true},
    {"事業主貸", "ownerDrawings", Section::Balance, true},
    {"支払手形", "notesPayable", Section::Balance, true},
    {"買掛金", "payable", Section::Balance, true},
    {"借入金", "loans", Section::Balance, true},
    {"未払金", "accruedPayable", Section::Balance, true},
    {"前受金", "advancesReceived", Section::Balance, true},
    {"預り金", "depositsReceived", Section::Balance, true},
    {"貸倒引当金", "allowanceBadDebt", Section::Balance, true},
    {"事業主借", "ownerContributions", Section::Balance, true},
    {"元入金", "capital", Section::Balance, true},
    {"前期繰越利益", "capital", Section::Balance, true},

    {"期首原材料", "openingMaterials", Section::Manufacturing, false},
    {"期末原材料", "closingMaterials", Section::Manufacturing, false},
    {"材料", "materialPurchases", Section::Manufacturing, false},
    {"期首半製品", "openingWip", Section::Manufacturing, false},
    {"期首仕掛品", "openingWip", Section::Manufacturing, false},
    {"期末半製品", "closingWip", Section::Manufacturing, false},
    {"期末仕掛品", "closingWip", Section::Manufacturing, false},
    {"労務費", "labor", Section::Manufacturing, false},
    {"賃金", "labor", Section::Manufacturing, false},
    {"外注", "mfgOutsourcing", Section::Manufacturing, false},
    {"電力", "power", Section::Manufacturing, false},
    {"水道光熱", "mfgUtilities", Section::Manufacturing, false},
    {"修繕", "mfgRepairs", Section::Manufacturing, false},
    {"減価償却", "mfgDepreciation", Section::Manufacturing, false},
    {"雑費", "mfgMisc", Section::Manufacturing, true},
};

// Special codes of the chart (FlgE) that decide an account's target.
constexpr int kBalanceProfitRow = 10;  // 青申控除前所得 of the balance sheet
constexpr int kIncomeProfitRow = 20;   // 青申控除前所得 of the income statement
constexpr int kProfitBroughtForward = 21;
constexpr int kProfitMemoRow = 12;
constexpr int kManufacturingCostRow = 31;  // 当期製造原価 on the income statement

// The blank lines of a section, in order, and the line the rest go to when they are full.
std::pair<QStringList, QString> freeLines(Section section, int side) {
    switch (section) {
        case Section::Income:
            if (side == 1) return {{QStringLiteral("reversalOther")}, QStringLiteral("miscIncome")};
            return {{QStringLiteral("free1"), QStringLiteral("free2"), QStringLiteral("free3"), QStringLiteral("free4"),
                     QStringLiteral("free5"), QStringLiteral("free6")},
                    QStringLiteral("misc")};
        case Section::Balance:
            if (side == 1)
                return {{QStringLiteral("liabilityFree1"), QStringLiteral("liabilityFree2"),
                         QStringLiteral("liabilityFree3"), QStringLiteral("liabilityFree4")},
                        QStringLiteral("liabilityFree4")};
            return {{QStringLiteral("assetFree1"), QStringLiteral("assetFree2"), QStringLiteral("assetFree3"),
                     QStringLiteral("assetFree4")},
                    QStringLiteral("assetFree4")};
        case Section::Manufacturing:
            return {{QStringLiteral("mfgFree1"), QStringLiteral("mfgFree2"), QStringLiteral("mfgFree3")},
                    QStringLiteral("mfgMisc")};
    }
    return {};
}

Money sumOf(const BlueReturnInput& input, const QString& key, bool previous = false) {
    const BlueReturnTarget* target = findBlueReturnTarget(key);
    Money sum;
    if (!target) return sum;
    for (const BlueReturnAccount& account : input.accounts) {
        if (input.mapping.value(account.code) != key) continue;
        const Money amount = previous ? account.previous : account.closing;
        sum += account.side == target->side ? amount : -amount;
    }
    return sum;
}

QString captionOf(const BlueReturnInput& input, const QString& key) {
    const BlueReturnTarget* target = findBlueReturnTarget(key);
    if (!target) return {};
    if (!target->free) return QString::fromUtf8(target->caption);
    QStringList names;
    for (const BlueReturnAccount& account : input.accounts)
        if (input.mapping.value(account.code) == key) names << blueReturnAccountName(account.name);
    return names.join(QStringLiteral("・"));
}

class FormBuilder {
public:
    explicit FormBuilder(const BlueReturnInput& input) : input_(input) {}

    BlueReturnForm form;

    void add(int page, int number, const QString& key, const QString& caption, std::optional<Money> amount,
             std::optional<Money> second = std::nullopt) {
        form.lines.push_back({page, number, key, caption, amount, second});
    }
    void add(int page, int number, const char* key, const char* caption, Money amount) {
        add(page, number, QString::fromLatin1(key), QString::fromUtf8(caption), amount);
    }
    // A mapped line with its stored caption (free lines: the names of their accounts).
    Money mapped(int page, int number, const char* key) {
        const QString name = QString::fromLatin1(key);
        const Money amount = sumOf(input_, name);
        add(page, number, name, captionOf(input_, name), amount);
        return amount;
    }
    // A line of the balance sheet: the start and the end of the year.
    std::pair<Money, Money> balance(int number, const char* key) {
        const QString name = QString::fromLatin1(key);
        const Money start = sumOf(input_, name, true), end = sumOf(input_, name);
        add(4, number, name, captionOf(input_, name), start, end);
        return {start, end};
    }

private:
    const BlueReturnInput& input_;
};

Money monthSum(const BlueReturnInput& input, const QString& key, int month) {
    const BlueReturnTarget* target = findBlueReturnTarget(key);
    Money sum;
    for (const MonthlyRow& row : input.monthly) {
        if (!row.isPostingAccount() || input.mapping.value(row.code) != key) continue;
        const Money amount = month < 0 ? row.total.value_or(Money()) : row.months[month].value_or(Money());
        sum += row.FlgC.value_or(0) == target->side ? amount : -amount;
    }
    return sum;
}

}  // namespace

const std::vector<BlueReturnTarget>& blueReturnTargets() { return kTargets; }

const BlueReturnTarget* findBlueReturnTarget(const QString& key) {
    for (const BlueReturnTarget& target : kTargets)
        if (key == QLatin1String(target.key)) return &target;
    return nullptr;
}

QString blueReturnAccountName(const QString& name) {
    QString text = name;
    const qsizetype slash = text.indexOf(QChar(0xFF0F));  // ／
    if (slash >= 0) text = text.mid(slash + 1);
    QString compact;
    for (const QChar c : text)
        if (!c.isSpace() && c != QChar(0x25B3) && c != QChar(0x3014) && c != QChar(0x3015)) compact += c;
    return compact;
}

BlueReturnMapping defaultBlueReturnMapping(const std::vector<BlueReturnAccount>& accounts) {
    BlueReturnMapping mapping;
    QHash<QString, int> freeUsed;
    for (const BlueReturnAccount& account : accounts) {
        const QString name = blueReturnAccountName(account.name);
        if (account.special == kBalanceProfitRow) {
            mapping.insert(account.code, QStringLiteral("incomeBefore"));
            continue;
        }
        if (account.special == kIncomeProfitRow || account.special == kProfitBroughtForward ||
            account.special == kProfitMemoRow)
            continue;
        if (account.special == kManufacturingCostRow) {
            mapping.insert(account.code, QStringLiteral("purchases"));
            continue;
        }
        if (name.isEmpty() || name.contains(QStringLiteral("諸口"))) continue;
        QString key;
        for (const NameRule& rule : kNameRules) {
            if (rule.section != account.section) continue;
            const QString part = QString::fromUtf8(rule.part);
            if (rule.exact ? name == part : name.contains(part)) {
                key = QString::fromLatin1(rule.key);
                break;
            }
        }
        // 売上 only names an income account: a credit-side row of the income statement.
        if (key == QLatin1String("sales") && account.side != 1) key.clear();
        if (key.isEmpty()) {
            const auto [lines, overflow] = freeLines(account.section, account.side);
            const QString slot = QStringLiteral("%1/%2").arg(static_cast<int>(account.section)).arg(account.side);
            const int used = freeUsed.value(slot);
            key = used < lines.size() ? lines.at(used) : overflow;
            freeUsed[slot] = used + 1;
        }
        mapping.insert(account.code, key);
    }
    return mapping;
}

const BlueReturnLine* BlueReturnForm::find(const QString& key) const {
    for (const BlueReturnLine& line : lines)
        if (line.key == key) return &line;
    return nullptr;
}

Money BlueReturnForm::amount(const QString& key) const {
    const BlueReturnLine* line = find(key);
    return line && line->amount ? *line->amount : Money();
}

std::vector<BlueReturnLine> BlueReturnForm::page(int number) const {
    std::vector<BlueReturnLine> result;
    for (const BlueReturnLine& line : lines)
        if (line.page == number) result.push_back(line);
    return result;
}

BlueReturnForm computeBlueReturn(const BlueReturnInput& input) {
    FormBuilder b(input);
    b.form.year = input.year;
    b.form.from = input.from;
    b.form.to = input.to;
    b.form.settings = input.settings;

    // Page 1: 損益計算書.
    const Money sales = sumOf(input, QStringLiteral("sales")) + sumOf(input, QStringLiteral("household")) +
                        sumOf(input, QStringLiteral("miscIncome"));
    b.add(1, 1, kBlueSalesTotal, "売上（収入）金額（雑収入を含む）", sales);
    const Money opening = b.mapped(1, 2, "openingInventory");
    const Money purchases = b.mapped(1, 3, "purchases");
    b.add(1, 4, "costSubtotal", "小計", opening + purchases);
    const Money closing = b.mapped(1, 5, "closingInventory");
    const Money cost = opening + purchases - closing;
    b.add(1, 6, "costOfSales", "差引原価", cost);
    const Money gross = sales - cost;
    b.add(1, 7, kBlueGrossProfit, "差引金額", gross);
    static const char* const kExpenses[] = {
        "taxes",    "packing",  "utilities",    "travel",  "communication", "advertising", "entertainment", "insurance",
        "repairs",  "supplies", "depreciation", "welfare", "wages",         "outsourcing", "interest",      "rent",
        "badDebts", "free1",    "free2",        "free3",   "free4",         "free5",       "free6",         "misc"};
    Money expenses;
    int number = 8;
    for (const char* key : kExpenses) expenses += b.mapped(1, number++, key);
    b.add(1, 32, kBlueExpenseTotal, "計", expenses);
    const Money net = gross - expenses;
    b.add(1, 33, kBlueNetBeforeReserves, "差引金額", net);
    Money reversals = b.mapped(1, 34, "reversalBadDebt");
    reversals += b.mapped(1, 35, "reversalOther");
    b.add(1, 36, "reversalTotal", "繰戻額等　計", reversals);
    Money provisions = b.mapped(1, 37, "familyWages");
    provisions += b.mapped(1, 38, "provisionBadDebt");
    provisions += b.mapped(1, 39, "provisionOther");
    b.add(1, 40, "provisionTotal", "繰入額等　計", provisions);
    const Money before = net + reversals - provisions;
    b.add(1, 41, kBlueIncomeBefore, "青色申告特別控除前の所得金額", before);
    const Money deduction = blueReturnDeduction(input.year, input.settings, before);
    b.add(1, 42, kBlueDeduction, "青色申告特別控除額", deduction);
    b.add(1, 43, kBlueIncome, "所得金額", before - deduction);

    // Page 2: 月別売上（収入）金額及び仕入金額, then the deduction's computation.
    Money monthSales, monthPurchases;
    for (int month = 0; month < kMonthCount; ++month) {
        const Money s = monthSum(input, QStringLiteral("sales"), month);
        const Money p = monthSum(input, QStringLiteral("purchases"), month);
        monthSales += s;
        monthPurchases += p;
        b.add(2, month + 1, QString::fromLatin1(kBlueMonth), input.monthCaptions.value(month), s, p);
    }
    const Money household = monthSum(input, QStringLiteral("household"), -1);
    const Money misc = monthSum(input, QStringLiteral("miscIncome"), -1);
    b.add(2, 13, QStringLiteral("monthHousehold"), QStringLiteral("家事消費等"), household);
    b.add(2, 14, QStringLiteral("monthMiscIncome"), QStringLiteral("雑収入"), misc);
    b.add(2, 15, QString::fromLatin1(kBlueMonthTotal), QStringLiteral("計"), monthSales + household + misc,
          monthPurchases);
    b.add(2, 16, "deductionBase", "青色申告特別控除前の所得金額", before);
    b.add(2, 17, "deductionLimit", "控除の限度額", blueReturnDeductionLimit(input.year, input.settings));
    b.add(2, 18, "deductionAmount", "青色申告特別控除額", deduction);

    // 給料賃金 and 専従者給与 by person on page 2; page 3: 減価償却費の計算 (the account's total on
    // one line), 利子割引料 and 地代家賃 by payee. People and payees are the sub-accounts.
    int line = 19;
    const auto payees = [&](int page, const char* key) {
        const QString name = QString::fromLatin1(key);
        const BlueReturnTarget* target = findBlueReturnTarget(name);
        for (const SubAccountSummaryRow& row : input.subAccounts) {
            if (input.mapping.value(row.accountCode) != name) continue;
            int side = 0;
            for (const BlueReturnAccount& account : input.accounts)
                if (account.code == row.accountCode) side = account.side;
            const Money amount = row.closing.value_or(Money());
            b.add(page, line++, name + QStringLiteral("Payee"), row.name, side == target->side ? amount : -amount);
        }
    };
    payees(2, "wages");
    payees(2, "familyWages");
    line = 1;
    b.add(3, line++, QStringLiteral("depreciationAsset"), captionOf(input, QStringLiteral("depreciation")),
          sumOf(input, QStringLiteral("depreciation")));
    payees(3, "interest");
    payees(3, "rent");

    // Page 4: 貸借対照表（資産負債調）. 元入金 is what the assets exceed the liabilities by at the
    // start of the year, in both columns; the end column adds the income before the deduction.
    static const char* const kAssets[] = {
        "cash",      "checking", "timeDeposit",     "otherDeposit", "notesReceivable",  "receivable", "securities",
        "inventory", "prepaid",  "loansReceivable", "buildings",    "buildingFixtures", "machinery",  "vehicles",
        "tools",     "land",     "assetFree1",      "assetFree2",   "assetFree3",       "assetFree4", "ownerDrawings"};
    static const char* const kLiabilities[] = {"notesPayable",   "payable",          "loans",
                                               "accruedPayable", "advancesReceived", "depositsReceived",
                                               "liabilityFree1", "liabilityFree2",   "liabilityFree3",
                                               "liabilityFree4", "allowanceBadDebt", "ownerContributions"};
    line = 1;
    Money assetsStart, assetsEnd, liabilitiesStart, liabilitiesEnd;
    for (const char* key : kAssets) {
        const auto [start, end] = b.balance(line++, key);
        assetsStart += start;
        assetsEnd += end;
    }
    b.add(4, line++, QString::fromLatin1(kBlueAssetTotal), QStringLiteral("合計"), assetsStart, assetsEnd);
    for (const char* key : kLiabilities) {
        const auto [start, end] = b.balance(line++, key);
        liabilitiesStart += start;
        liabilitiesEnd += end;
    }
    // Money put in or taken back through the capital accounts during the year is 事業主借 on
    // the form, whose 元入金 does not move within the year.
    const Money capitalMoved = sumOf(input, QStringLiteral("capital")) - sumOf(input, QStringLiteral("capital"), true);
    for (BlueReturnLine& each : b.form.lines)
        if (each.key == QLatin1String("ownerContributions")) each.second = each.second.value_or(Money()) + capitalMoved;
    liabilitiesEnd += capitalMoved;
    const Money capital = assetsStart - liabilitiesStart;
    b.add(4, line++, QStringLiteral("capital"), QStringLiteral("元入金"), capital, capital);
    b.add(4, line++, QStringLiteral("incomeBefore"), QStringLiteral("青色申告特別控除前の所得金額"), std::nullopt,
          before);
    b.add(4, line++, QString::fromLatin1(kBlueLiabilityTotal), QStringLiteral("合計"), liabilitiesStart + capital,
          liabilitiesEnd + capital + before);

    // Page 4: 製造原価の計算, when the chart has manufacturing accounts.
    for (const BlueReturnAccount& account : input.accounts)
        if (account.section == Section::Manufacturing) b.form.manufacturing = true;
    if (b.form.manufacturing) {
        const Money materialsOpening = b.mapped(4, line++, "openingMaterials");
        const Money materialPurchases = b.mapped(4, line++, "materialPurchases");
        b.add(4, line++, "materialSubtotal", "小計", materialsOpening + materialPurchases);
        const Money materialsClosing = b.mapped(4, line++, "closingMaterials");
        const Money materials = materialsOpening + materialPurchases - materialsClosing;
        b.add(4, line++, "materialCost", "差引原材料費", materials);
        const Money labor = b.mapped(4, line++, "labor");
        Money overhead;
        for (const char* key : {"mfgOutsourcing", "power", "mfgUtilities", "mfgRepairs", "mfgDepreciation", "mfgFree1",
                                "mfgFree2", "mfgFree3", "mfgMisc"})
            overhead += b.mapped(4, line++, key);
        b.add(4, line++, "overheadTotal", "計", overhead);
        const Money total = materials + labor + overhead;
        b.add(4, line++, "manufacturingTotal", "総製造費用", total);
        const Money wipOpening = b.mapped(4, line++, "openingWip");
        b.add(4, line++, "wipSubtotal", "小計", total + wipOpening);
        const Money wipClosing = b.mapped(4, line++, "closingWip");
        b.add(4, line++, "productCost", "製品製造原価", total + wipOpening - wipClosing);
    }
    return b.form;
}

// --- the service ---

BlueReturnService::BlueReturnService(Workspace& workspace) : workspace_(workspace) {}

BlueReturnSettings BlueReturnService::settings() const {
    Statement read =
        workspace_.unit.prepare(QStringLiteral("SELECT eTax, eBooks FROM BlueReturnSettings WHERE ID = 1"));
    BlueReturnSettings settings;
    if (read.step()) {
        settings.eTaxFiling = read.integer(0) != 0;
        settings.electronicBooks = read.integer(1) != 0;
    }
    return settings;
}

void BlueReturnService::saveSettings(const BlueReturnSettings& settings) {
    Statement write = workspace_.unit.prepare(
        QStringLiteral("INSERT OR REPLACE INTO BlueReturnSettings (ID, eTax, eBooks) VALUES (1, :e, :b)"));
    write.bind(":e", settings.eTaxFiling ? 1 : 0).bind(":b", settings.electronicBooks ? 1 : 0).run();
}

std::vector<BlueReturnAccount> BlueReturnService::accounts() const {
    std::vector<BlueReturnAccount> result;
    for (const FinancialStatement statement : {FinancialStatement::IncomeStatement, FinancialStatement::BalanceSheet,
                                               FinancialStatement::ManufacturingCost}) {
        for (const StatementRow& row : statementRows(workspace_.unit, statement, ZeroRows::Show)) {
            if (!row.FlgA || *row.FlgA != 0) continue;
            BlueReturnAccount account;
            account.code = row.code;
            account.name = row.name;
            account.section = static_cast<Section>(sectionFlag(statement));
            account.side = row.FlgC.value_or(0);
            account.special = row.FlgE.value_or(0);
            account.previous = row.previous.value_or(Money());
            account.closing = row.closing.value_or(Money());
            result.push_back(account);
        }
    }
    return result;
}

BlueReturnMapping BlueReturnService::mapping() {
    Statement read =
        workspace_.unit.prepare(QStringLiteral("SELECT code, line FROM BlueReturnMap WHERE form = :f ORDER BY code"));
    read.bind(":f", kGeneralForm);
    BlueReturnMapping mapping;
    while (read.step()) mapping.insert(read.text(0), read.text(1));
    if (!mapping.isEmpty()) return mapping;
    mapping = defaultBlueReturnMapping(accounts());
    storeMapping(mapping);
    return mapping;
}

void BlueReturnService::storeMapping(const BlueReturnMapping& mapping) {
    Transaction transaction(workspace_.unit);
    Statement clear = workspace_.unit.prepare(QStringLiteral("DELETE FROM BlueReturnMap WHERE form = :f"));
    clear.bind(":f", kGeneralForm).run();
    Statement insert =
        workspace_.unit.prepare(QStringLiteral("INSERT INTO BlueReturnMap (form, code, line) VALUES (:f, :c, :l)"));
    for (auto it = mapping.begin(); it != mapping.end(); ++it) {
        insert.bind(":f", kGeneralForm).bind(":c", it.key()).bind(":l", it.value()).run();
        insert.reset();
    }
    transaction.commit();
}

void BlueReturnService::mapAccounts(const QString& targetKey, const QStringList& codes) {
    if (!findBlueReturnTarget(targetKey)) return;
    BlueReturnMapping current = mapping();
    for (auto it = current.begin(); it != current.end();) {
        if (it.value() == targetKey && !codes.contains(it.key()))
            it = current.erase(it);
        else
            ++it;
    }
    for (const QString& code : codes) current.insert(code, targetKey);
    storeMapping(current);
}

void BlueReturnService::resetMapping() { storeMapping(defaultBlueReturnMapping(accounts())); }

std::vector<BlueReturnAccount> BlueReturnService::unmappedAccounts() {
    const BlueReturnMapping current = mapping();
    std::vector<BlueReturnAccount> result;
    for (const BlueReturnAccount& account : accounts()) {
        if (account.special == kIncomeProfitRow || account.special == kProfitMemoRow) continue;
        if (account.hasFigures() && !findBlueReturnTarget(current.value(account.code))) result.push_back(account);
    }
    return result;
}

BlueReturnForm BlueReturnService::compute() {
    BlueReturnInput input;
    input.accounts = accounts();
    input.mapping = mapping();
    input.settings = settings();
    const StatementPeriod period = readStatementPeriod(workspace_.unit);
    input.from = period.from;
    input.to = period.to;
    const QDate fiscalStart = monthlyFiscalStart(workspace_.unit, workspace_.state);
    input.year = period.to.isValid() ? period.to.year() : fiscalStart.addYears(1).addDays(-1).year();

    MonthlyTotals totals(workspace_);
    totals.compute(MonthlyView::Movement);
    input.monthly = totals.rows(MonthlyStatement::IncomeStatement, false);
    for (int month = 0; month < kMonthCount; ++month)
        input.monthCaptions << QStringLiteral("%1月").arg(fiscalStart.addMonths(month).month());

    QSet<QString> payees;
    for (auto it = input.mapping.begin(); it != input.mapping.end(); ++it)
        if (it.value() == QLatin1String("interest") || it.value() == QLatin1String("rent") ||
            it.value() == QLatin1String("wages") || it.value() == QLatin1String("familyWages"))
            payees.insert(it.key());
    QStringList codes(payees.begin(), payees.end());
    codes.sort();
    for (const QString& code : codes)
        for (const SubAccountSummaryRow& row : subAccountSummaryRows(workspace_.unit, code))
            input.subAccounts.push_back(row);
    BlueReturnForm form = computeBlueReturn(input);
    Statement head =
        workspace_.unit.prepare(QStringLiteral("SELECT \"法人名\", \"代表者\", \"住所\", \"電話\" FROM Head LIMIT 1"));
    if (head.step()) {
        const QString company = head.text(0).trimmed();
        const QString representative = head.text(1).trimmed();
        form.particulars.name = representative.isEmpty() ? company : representative;
        form.particulars.tradeName = representative.isEmpty() ? QString() : company;
        form.particulars.address = head.text(2).trimmed();
        form.particulars.telephone = head.text(3).trimmed();
    }
    return form;
}

}  // namespace mdr
