#pragma once
// The special-notation items of a unit (table syohizeiset): purchases for which only the books
// are kept, without an invoice. A voucher line marked with one stores its SkisaiID in FlgX.

#include "store/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace mdr {

class Workspace;

struct SpecialNotationItem {
    int id = 0;    // SkisaiID
    QString name;  // Skisaimei
};

// Deleting an item is asked first and refused while lines use it.
inline constexpr char kSpecialNotationDeleteQuestion[] = "この記載事項を削除しますか？";
inline constexpr char kSpecialNotationInUse[] = "この記載事項は仕訳で使われているため削除できません。";

// Width of Skisaimei (CHARACTER(20)).
inline constexpr int kSpecialNotationNameWidth = 20;

class SpecialNotationStore {
public:
    explicit SpecialNotationStore(const Database& unit) : unit_(unit) {}
    // The items of the workspace's unit, whichever unit is open when a method runs. Not
    // explicit: a screen that takes the store by value is constructed from the workspace.
    SpecialNotationStore(Workspace& workspace);  // NOLINT(google-explicit-constructor)

    // The nine items an empty table is seeded with, in SkisaiID order 1..9.
    static QStringList defaultNames();

    // Seeds the nine default items when the table holds no row; a table with any row is left
    // as it is. True when it seeded.
    bool seedIfEmpty() const;
    // Every item in SkisaiID order.
    QVector<SpecialNotationItem> list() const;
    // Appends an item with an empty name under the next free SkisaiID and returns it.
    SpecialNotationItem append() const;
    // Stores a new name, cut to the column's width; false when there is no such item.
    bool rename(int id, const QString& name) const;
    void remove(int id) const;
    // True while a journal line is marked with the item: such an item cannot be deleted.
    bool inUse(int id) const;
    // The name of an item; empty when there is none (FlgX 0 included).
    QString name(int id) const;

private:
    const Database& unit_;
};

}  // namespace mdr
