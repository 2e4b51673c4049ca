#pragma once

// What changed in the document: the race, its order or its data; only the column set; or only
// the fan's notes (marks and memos).
enum class DocChange { Race, Columns, Notes };

// A view of the document: told whenever the race, its order, its data or the columns change.
class DocView {
  public:
    virtual ~DocView() = default;
    virtual void OnUpdate(DocChange change) = 0;
    // Views are told in this order (lowest first): the race table, then the windows that
    // follow the race beside it.
    virtual int UpdateOrder() const { return 0; }
};
