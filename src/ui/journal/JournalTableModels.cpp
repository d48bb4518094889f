#include "ui/journal/JournalTableModels.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace mdr::ui {

QTableView* makeJournalTable(QWidget* parent, const char* objectName) {
    auto* table = new QTableView(parent);
    table->setObjectName(QString::fromLatin1(objectName));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setDefaultSectionSize(20);
    table->verticalHeader()->setVisible(false);
    table->setAlternatingRowColors(true);
    table->setTabKeyNavigation(false);
    return table;
}

QPushButton* makeJournalPageButton(QWidget* parent, const char* objectName, const char* caption, const char* hint) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    if (hint) button->setToolTip(QString::fromUtf8(hint));
    button->setAutoDefault(false);
    return button;
}

namespace {

const char* const kLineTitles[] = {"伝票番号", "枝番",         "日付",     "コード",      "借方科目", "借方金額",
                                   "コード",   "貸方科目",     "貸方金額", "摘要名",      "摘要名２", "結番",
                                   "借方補助", "借方補助科目", "貸方補助", "貸方補助科目"};
constexpr int kLineWidths[] = {62, 38, 70, 46, 120, 96, 46, 120, 96, 200, 160, 44, 56, 110, 56, 110};
enum LineColumn {
    kSNo,
    kSubNo,
    kDate,
    kLcode,
    kLname,
    kLamount,
    kRcode,
    kRname,
    kRamount,
    kDesc1,
    kDesc2,
    kCnect,
    kLHcode,
    kLHname,
    kRHcode,
    kRHname,
    kLineColumnCount
};

const char* const kFindingTitles[] = {"伝票Ｎｏ",     "枝番",           "日付",         "借方科目コード",
                                      "借方補助科目", "貸方科目コード", "貸方補助科目", "メモ"};

// Amounts of the lists: "#,#", zero blank.
QString amount(const std::optional<Money>& value) { return value ? value->format(true) : QString(); }

}  // namespace

void JournalLinesModel::setLines(std::vector<JournalLine> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

const JournalLine* JournalLinesModel::line(int row) const {
    return row >= 0 && row < static_cast<int>(lines_.size()) ? &lines_[row] : nullptr;
}

int JournalLinesModel::find(int sno, int subNo) const {
    for (int r = 0; r < static_cast<int>(lines_.size()); ++r)
        if (lines_[r].SNo == sno && lines_[r].Sub_No == subNo) return r;
    return -1;
}

int JournalLinesModel::findDate(const QDate& date) const {
    for (int r = 0; r < static_cast<int>(lines_.size()); ++r)
        if (lines_[r].hizuke == date) return r;
    return -1;
}

int JournalLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int JournalLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kLineColumnCount; }

int JournalLinesModel::columnWidth(int column) { return kLineWidths[column]; }

QVariant JournalLinesModel::data(const QModelIndex& index, int role) const {
    const JournalLine* l = line(index.row());
    if (!l) return {};
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        switch (column) {
            case kSNo:
            case kSubNo:
            case kLamount:
            case kRamount:
            case kCnect:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            default:
                return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole) return {};
    switch (column) {
        case kSNo:
            return QString::number(l->SNo);
        case kSubNo:
            return QString::number(l->Sub_No);
        case kDate:
            return l->hizuke.isValid() ? l->hizuke.toString(QStringLiteral("yy/MM/dd")) : QString();
        case kLcode:
            return l->Lcode;
        case kLname:
            return l->Lkamoku;
        case kLamount:
            return amount(l->Lkingaku);
        case kRcode:
            return l->Rcode;
        case kRname:
            return l->Rkamoku;
        case kRamount:
            return amount(l->Rkingaku);
        case kDesc1:
            return l->tekiyou1;
        case kDesc2:
            return l->tekiyou2;
        case kCnect:
            return l->cnect ? QString::number(*l->cnect) : QString();
        case kLHcode:
            return l->LHcode;
        case kLHname:
            return l->LHkamoku;
        case kRHcode:
            return l->RHcode;
        case kRHname:
            return l->RHkamoku;
        default:
            return {};
    }
}

QVariant JournalLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kLineColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kLineTitles[section]);
}

void FindingsModel::setFindings(std::vector<CheckFinding> findings) {
    beginResetModel();
    findings_ = std::move(findings);
    endResetModel();
}

const CheckFinding* FindingsModel::finding(int row) const {
    return row >= 0 && row < static_cast<int>(findings_.size()) ? &findings_[row] : nullptr;
}

int FindingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(findings_.size());
}

int FindingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::size(kFindingTitles));
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
    const CheckFinding* f = finding(index.row());
    if (!f || role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case 0:
            return QString::number(f->denpyoNo);
        case 1:
            return QString::number(f->denpyoSub);
        case 2:
            return f->hizuke.isValid() ? f->hizuke.toString(QStringLiteral("yy/MM/dd")) : QString();
        case 3:
            return f->LkamokuCD;
        case 4:
            return f->LHkamokuCD;
        case 5:
            return f->RkamokuCD;
        case 6:
            return f->RHkamokuCD;
        case 7:
            return f->Memo;
        default:
            return {};
    }
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(std::size(kFindingTitles)))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kFindingTitles[section]);
}

}  // namespace mdr::ui
