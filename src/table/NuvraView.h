#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "data/DocView.h"

class CNuvraDoc;
class SettingsStore;
class QPainter;

// The race table: draws the page in 0.1 mm units into one off-screen picture and paints the
// window by copying it.
class CNuvraView : public QAbstractScrollArea, public DocView {
    Q_OBJECT
public:
    CNuvraView(CNuvraDoc& doc, SettingsStore& settings, QWidget* parent = nullptr);
    ~CNuvraView() override;

    void OnUpdate() override;  // marks the picture stale and repaints at once
    void RefreshColumns();     // after the column set changed

    // The shown columns (item numbers) and their headings (Shift-JIS), in display order.
    const std::vector<int>& ColumnItems() const;
    std::vector<std::string> DisplayList() const;
    void SetColumnItems(const std::vector<int>& items);

    // Called after every update, for the analysis windows that follow the race.
    void SetUpdateHook(std::function<void()> hook);

    // Draws the header and 18 rows with a painter already mapped to 0.1 mm units.
    void DrawTable(QPainter& painter);
    // The off-screen picture (for tests and benchmarks).
    const QImage& Picture() const;

signals:
    void statusTextRequested(const QString& text);
    void contextMenuRequested(const QPoint& globalPos);
};
