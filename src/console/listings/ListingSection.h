#pragma once

#include "ListingFormat.h"

#include <QString>
#include <vector>

// One piece of a listing line: literal text (blanks included) or a position of the detail row in a format.
struct ListingItem {
    QString text;
    int position = -1; // -1: the text is printed as it stands
    ValueFormat format = ValueFormat::N;
};

// A line of a section: its items, or, when category is set, the coefficient line of that category.
struct ListingLine {
    std::vector<ListingItem> items;
    QString category;
    QString label;

    bool isCoefficient() const { return !category.isEmpty(); }
};

// How a section's detail row is found: no table; "CNP;DATAEX"; "CNP;Data_ex" (the manually entered tests); or
// "NUMEPRENUM;DATANASTER;DATAEX" (the personality tables, which hold no code).
enum class ListingKey { None, Code, ManualCode, Person };

// A test's section of a result listing, as data: both listings print the same sections with a few texts changed.
struct ListingSection {
    QString name;
    QString title;
    int flagPosition = 0; // in TestEfSoferi.db
    QString table;
    ListingKey key = ListingKey::None;
    int testNumber = 0; // of the coefficient lines
    std::vector<ListingLine> lines;
    QString notFound;
    QString cannotOpen;

    // The highest detail-row position the lines read; 0 when they read none.
    int highestPosition() const;
};
