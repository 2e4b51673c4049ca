// The document's views: the order they are told in, and what a column change tells them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace {

// Notes its name and the change in a shared log when told.
struct LoggingView : DocView {
    // The log is held by reference, so several views write into one list and the order of the
    // calls can be read from it.
    LoggingView(std::string n, int o, std::vector<std::string>& l) : name(n), order(o), log(l) {}
    void OnUpdate(DocChange change) override {
        log.push_back(name + (change == DocChange::Columns ? ":columns" : ":race"));
        // Runs after the entry is written, which lets a test change the document's views in the
        // middle of an update.
        if (onUpdate) onUpdate();
    }
    int UpdateOrder() const override { return order; }
    std::string name;
    int order;
    std::vector<std::string>& log;
    std::function<void()> onUpdate;
};

TEST(DocViews, ToldInTheirOrderWhateverOrderTheyCameIn) {
    NewDocFixture f;
    std::vector<std::string> log;
    LoggingView odds("odds", 2, log), table("table", 0, log), development("development", 1, log),
        second("second table", 0, log);
    // Added with orders 2, 0, 1, 0. The two views of order 0 are told in the order they were
    // added, table before second table.
    for (LoggingView* v : {&odds, &table, &development, &second}) f.doc.AddView(v);
    f.doc.AddView(&table);  // once only
    f.doc.UpdateAllViews();
    EXPECT_EQ(log, (std::vector<std::string>{"table:race", "second table:race", "development:race",
                                             "odds:race"}));
    // The views are declared after the fixture and are destroyed before it, so they must be taken
    // out of the document first.
    for (LoggingView* v : {&odds, &table, &development, &second}) f.doc.RemoveView(v);
}

TEST(DocViews, AColumnChangeTellsEveryViewOnceAndAnEqualSetNobody) {
    NewDocFixture f;
    std::vector<std::string> log;
    LoggingView table("table", 0, log), odds("odds", 2, log);
    f.doc.AddView(&table);
    f.doc.AddView(&odds);
    const std::vector<int> stored = f.doc.ColumnItems();
    EXPECT_EQ(stored.size(), 17u);  // the default set, read from the store
    // Setting the same columns again must stay silent, or views would redraw for nothing.
    f.doc.SetColumnItems(stored);
    EXPECT_TRUE(log.empty());
    f.doc.SetColumnItems({0, 1, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"table:columns", "odds:columns"}));
    EXPECT_EQ(f.doc.ColumnItems(), (std::vector<int>{0, 1, 5}));
    f.doc.RemoveView(&table);
    f.doc.RemoveView(&odds);
}

TEST(DocViews, AViewRemovedDuringAnUpdateIsNotToldAfterwards) {
    NewDocFixture f;
    std::vector<std::string> log;
    LoggingView table("table", 0, log), odds("odds", 2, log);
    f.doc.AddView(&table);
    f.doc.AddView(&odds);
    // The table has the lower order and is told first, so odds is removed before its turn. The
    // update loop therefore has to bear a list that changes while it runs and must not call a view
    // taken out meanwhile.
    table.onUpdate = [&] { f.doc.RemoveView(&odds); };
    f.doc.UpdateAllViews();
    EXPECT_EQ(log, (std::vector<std::string>{"table:race"}));
    f.doc.RemoveView(&table);
}

}  // namespace
