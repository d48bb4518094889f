#pragma once
// The template choice of a unit whose chart of accounts is empty: one of six business types
// is loaded into kamoku.

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace mdr {
class ChartTemplateService;
struct AppState;
}  // namespace mdr

namespace mdr::ui {

class ChartTemplateDialog : public QDialog {
    Q_OBJECT
public:
    // `state` gives the name and folder of the open unit.
    ChartTemplateDialog(ChartTemplateService& templates, const AppState& state, QWidget* parent = nullptr);

    QButtonGroup* businessTypes() const { return types_; }
    QPushButton* executeButton() const { return execute_; }
    QLabel* unitNameLabel() const { return unitName_; }
    QLabel* unitPathLabel() const { return unitPath_; }
    // Chooses business type `index` (0 to 5) as a click on its radio item would.
    void choose(int index);
    // Esc: there is no way out without a choice.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // "実　行": loads the chosen template and closes.
    void loadChosenTemplate();

    ChartTemplateService& templates_;
    const AppState& state_;
    QButtonGroup* types_;
    QPushButton* execute_;
    QLabel* unitName_;
    QLabel* unitPath_;
    bool finished_ = false;
};

}  // namespace mdr::ui
