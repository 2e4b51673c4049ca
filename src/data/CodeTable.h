#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/Sjis.h"

// A row without a value beside its text.
struct NoExtra {};

// The texts of a field's codes, each converted once from its UTF-8 literal to Shift-JIS when
// the table is built. A row may carry a value beside its text (Extra), such as the colour a
// table cell is drawn in. The tables are short, so a code is looked up row by row.
template <class Extra = NoExtra>
class CodeTable {
  public:
    // One row as the program writes it.
    struct Source {
        int code;
        const char* text;  // UTF-8
        Extra extra{};
    };
    struct Row {
        int code;
        std::string text;  // Shift-JIS
        Extra extra;
    };

    explicit CodeTable(std::span<const Source> rows) {
        rows_.reserve(rows.size());
        for (const Source& r : rows)
            rows_.push_back({r.code, ToSjis(std::string_view(r.text)), r.extra});
    }
    CodeTable(std::initializer_list<Source> rows)
        : CodeTable(std::span<const Source>(rows.begin(), rows.size())) {}

    // The code's row; nullptr for a code the table does not list.
    const Row* Find(int code) const {
        for (const Row& r : rows_)
            if (r.code == code) return &r;
        return nullptr;
    }
    // The code's text; "" for a code the table does not list.
    std::string Text(int code) const {
        const Row* r = Find(code);
        return r ? r->text : std::string();
    }

  private:
    std::vector<Row> rows_;
};

// The tables of texts alone are compiled once, in CodeTable.cpp.
extern template class CodeTable<NoExtra>;
