// The entry grid's notice when a transitional category does not fit the voucher's date: it
// proposes the category that does, and the user takes it or keeps what was typed.

#include "journal/VoucherEntry.h"
#include "ui/journal/EntryScreenFixture.h"

#include <QLineEdit>

namespace mdr::test {
namespace {

using F = EntryGrid::Field;

class TransitionalCategoryNotice : public EntryScreenTest {
protected:
    // Types a purchase on line 1 dated `date` and `category` over the proposed one; `answer`
    // answers the notice expected.
    QString typeCategory(JournalEntryScreen& screen, const char* date, const char* category,
                         std::optional<bool> answer) {
        const QStringList parts = QString::fromLatin1(date).split(QLatin1Char('-'));
        screen.control<QLineEdit>("EditYear")->setText(parts[0]);
        screen.control<QLineEdit>("EditMonth")->setText(parts[1]);
        screen.control<QLineEdit>("EditDay")->setText(parts[2]);
        keys(">5020>11000>");
        QLineEdit* field = screen.grid()->field(0, F::LCategory);
        field->setText(QString::fromLatin1(category));
        if (answer) Dialogs::queueAnswer(*answer);
        keys(">");
        return text(screen, 1, F::LCategory);
    }
};

TEST_F(TransitionalCategoryNotice, ProposesTheCategoryOfTheDateAndKeepsTheUsersAnswer) {
    run([&](JournalEntryScreen& screen) {
        EXPECT_EQ(typeCategory(screen, "2026-11-01", "7", true), QStringLiteral("14"));
        EXPECT_EQ(Dialogs::shownTexts(),
                  QStringList{QString::fromUtf8(kTransitionalCategoryNotice).arg("7", "2026/11/01").arg(14)});
        EXPECT_EQ(shown_(screen, 1, EntryGrid::LLabel), QStringLiteral("経過10%(70%)"));
    });
}

TEST_F(TransitionalCategoryNotice, KeptWhenDeclinedAndSilentWhenTheCategoryFits) {
    run([&](JournalEntryScreen& screen) {
        EXPECT_EQ(typeCategory(screen, "2026-11-01", "8", false), QStringLiteral("8"));
        EXPECT_EQ(Dialogs::shownTexts().size(), 1);
    });
    Dialogs::clearShown();
    run([&](JournalEntryScreen& screen) {
        EXPECT_EQ(typeCategory(screen, "2026-09-30", "7", std::nullopt), QStringLiteral("7"));
        EXPECT_TRUE(Dialogs::shownTexts().isEmpty());
    });
}

}  // namespace
}  // namespace mdr::test
