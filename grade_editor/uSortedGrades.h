#pragma once
// The lines of the grade lists (the main window's sorted grade list, the reports' list),
// kept as records: a field is never found again by its place in a joined text.

#include <QList>
#include <QString>

#include <array>

// One line of the sorted grade list: the grade's twelve listed fields (code, name, balance
// element, base weight, family, master-alloy word, cost, scrap value, yield, account,
// evaluation weight, charge variance) and its position in the grade collection. The fields
// are kept apart, so that a "|" in a name or a family points at no other field or grade.
struct TGradeListLine {
    static constexpr int FieldCount = 12;
    std::array<QString, FieldCount> fields;
    int index = -1;
    // Field f (0..11); field 12 is the position as a number text; empty past that.
    QString Field(int f) const;
    // The line as text, its 13 fields separated by "|" (what the list's order compares).
    QString Text() const;
    bool operator==(const TGradeListLine&) const = default;
};
using TSortedGrades = QList<TGradeListLine>;

// One entry of the reports' grade list: the two texts it is sorted by (code and name, or name
// and code) and the grade's position in the grade collection.
struct TReportEntry {
    QString first, second;
    int index = -1;
    // "first|second|index", the text the list is sorted by.
    QString Text() const { return first + QLatin1Char('|') + second + QLatin1Char('|') + QString::number(index); }
    bool operator==(const TReportEntry&) const = default;
};
using TReportList = QList<TReportEntry>;
