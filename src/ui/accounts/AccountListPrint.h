#pragma once
// The account editor's two prints: "科目印刷" (勘定科目一覧表) and "補助科目印刷" (補助科目一覧表),
// shown in the print preview through Modal::run.

class QWidget;

namespace mdr::print {
class ChartListPrinter;
}

namespace mdr::ui {

void previewAccountList(const print::ChartListPrinter& printer, QWidget* parent);
void previewSubAccountList(const print::ChartListPrinter& printer, QWidget* parent);

}  // namespace mdr::ui
