#pragma once
// Initial settings of the selected unit: fiscal start, date style, consumption-tax method
// and options, seal captions, and the user password.

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLineEdit;

namespace mdr {
class ProgramSettings;
class UnitSettingsService;
}  // namespace mdr

namespace mdr::ui {

class UnitSettingsDialog : public QDialog {
    Q_OBJECT
public:
    UnitSettingsDialog(UnitSettingsService& service, const ProgramSettings& settings, QWidget* parent = nullptr);

    QLineEdit* fiscalStartEdit() const { return fiscalStart_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* sealEdit(int i) const { return seals_[i]; }
    // Radio groups by their traditional numbers 1..4.
    QButtonGroup* radioGroup(int number) const { return groups_[number - 1]; }
    QGroupBox* radioBox(int number) const { return boxes_[number - 1]; }
    void setRadio(int number, int index);
    int radio(int number) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void applyVisibility();
    bool commitFiscalStart();
    void loadSettings();
    void saveSettings();

    UnitSettingsService& service_;
    const ProgramSettings& settings_;
    QLineEdit* fiscalStart_;
    QLineEdit* password_;
    std::array<QLineEdit*, 5> seals_{};
    std::array<QButtonGroup*, 4> groups_{};
    std::array<QGroupBox*, 4> boxes_{};
    bool closing_ = false;
};

}  // namespace mdr::ui
