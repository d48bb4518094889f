#pragma once
// Viewer of the chart templates: the built-in texts, and on request the template files of the
// template folder. Nothing is written anywhere.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace mdr {
class ChartTemplateService;
}

namespace mdr::ui {

class ChartTemplateViewer : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTabCount = 7;  // "mdrM0" .. "mdrM6"

    explicit ChartTemplateViewer(const ChartTemplateService& templates, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QString tabText(int tab) const;
    QLabel* status() const { return status_; }

private:
    // "データ読み込み": tabs "mdrM1" to "mdrM4" show the files "mdrM1.CSV" to "mdrM4.CSV" of the
    // template folder; a tab whose file is missing keeps its text.
    void readTemplateFiles();

    const ChartTemplateService& templates_;
    QTabWidget* tabs_;
    QPlainTextEdit* memos_[kTabCount] = {};
    QLabel* status_;
};

}  // namespace mdr::ui
