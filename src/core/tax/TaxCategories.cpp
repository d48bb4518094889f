#include "tax/TaxCategories.h"

namespace mdr {

namespace {
// Labels are kept with their blanks: the general ones of 0..3 lead with three blanks, the
// simplified one of 0 trails three.
const char* const kGeneralLabels[] = {"   非課税", "   5%", "   8%", "   10%", "", "",
                                      "経過8%(80%)", "経過10%(80%)", "経過8%(50%)", "経過10%(50%)"};
const char* const kSimplifiedLabels[] = {"非課税   ", "率90(8%)", "率80(8%)", "率70(8%)", "率60(8%)",
                                         "率50(8%)", "率40(8%)", "率90(10%)", "率80(10%)", "率70(10%)",
                                         "率60(10%)", "率50(10%)", "率40(10%)"};
} // namespace

void fillTaxTables(AppState& state) {
    state.TaxRates.fill(0.0);
    state.TaxRates[1] = 0.05;
    state.TaxRates[2] = 0.08;
    state.TaxRates[3] = 0.10;
    state.TaxRates[6] = 0.08;
    state.TaxRates[7] = 0.10;
    state.TaxRates[8] = 0.08;
    state.TaxRates[9] = 0.10;
    state.SimplifiedRates.fill(0.0);
    const double shares[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    for (int i = 0; i < 6; ++i) {
        state.SimplifiedRates[1 + i] = shares[i];
        state.SimplifiedRates[7 + i] = shares[i];
    }
    state.RateChangeDate = QDate(2019, 10, 1);
}

void fillTaxLabels(AppState& state) {
    for (QString& label : state.TaxLabels) label.clear();
    if (state.TaxMode == kTaxModeGeneral) {
        for (int code : {0, 1, 2, 3, 6, 7, 8, 9}) state.TaxLabels[code] = QString::fromUtf8(kGeneralLabels[code]);
    } else {
        for (int code = 0; code <= 12; ++code) state.TaxLabels[code] = QString::fromUtf8(kSimplifiedLabels[code]);
    }
}

QString taxLabel(const AppState& state, const QVariant& code) {
    if (!code.isValid() || code.isNull()) return QString();
    bool ok = false;
    int value = code.toInt(&ok);
    if (!ok || value < 0 || value > 12) return QString();
    return state.TaxLabels[value];
}

} // namespace mdr
