#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// What a table's readings are chosen by in its whole text (docs/table-rules.md, Readings): the
// separators and quotes it holds, and how its commas stand. Surveyed one piece of whole lines a
// thread, and only as far as the choice needs.
struct TextSurvey {
    bool tab = false;
    // Surveyed without a tab only.
    bool semicolon = false;
    bool comma = false;
    // Counted only for a text with semicolons and commas, and no tab; the counts may stop at a
    // comma line without a semicolon, which decides alone.
    bool commaLineWithoutSemicolon = false;
    std::size_t commasBetweenDigits = 0;
    std::size_t otherCommas = 0;
    // Surveyed apart (surveyQuotes), where a reading that reads quotes is asked for.
    std::optional<bool> quote;

    // Semicolons separate when every line that holds a comma holds a semicolon too, and most
    // commas stand between two digits: there, the commas are decimal commas, not separators, and a
    // mistyped cell ("x,5") does not change how the rest is read. A comma table with a semicolon in
    // a text cell has lines without semicolons, or commas beside letters and spaces.
    bool decimalCommas() const;
};

// A table's text (already cut at its NUL) in pieces of whole lines.
TextSurvey surveyText(std::span<const std::string_view> pieces);
void surveyQuotes(std::span<const std::string_view> pieces, TextSurvey& survey);
