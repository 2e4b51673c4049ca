#pragma once

// A view of the document: told to redraw whenever the race, its order or its data change.
class DocView {
  public:
    virtual ~DocView() = default;
    virtual void OnUpdate() = 0;
};
