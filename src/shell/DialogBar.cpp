#include "shell/DialogBar.h"

#include <QLabel>
#include <QLineEdit>

#include "qt/DialogUnits.h"
#include "qt/FontSetup.h"
#include "qt/UiThreadFills.h"

namespace {

// The page asks for its full width but may be cut off by a narrow window, as a band is: it
// must not set the window's minimum width.
class BarPage : public QWidget {
  public:
    explicit BarPage(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void SetPageSize(QSize size) {
        size_ = size;
        setFixedHeight(size.height());
        setMinimumWidth(0);
        updateGeometry();
    }
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return QSize(0, size_.height()); }

  private:
    QSize size_;
};

}  // namespace

CDialogBar::CDialogBar(const QString& bandText, int widthUnits, int heightUnits, int minimumHeight,
                       QWidget* parent)
    : QToolBar(bandText, parent), place_(BandFont()) {
    DrawToolBarOnUiThread(this);
    auto* page = new BarPage(this);
    page_ = page;
    page_->setFont(BandFont());
    const QRect size = Place(0, 0, widthUnits, heightUnits);
    page->SetPageSize(QSize(size.width(), std::max(size.height(), minimumHeight)));
    // Qt does not draw a tool bar's title: the band text stands beside the gripper.
    if (!bandText.isEmpty()) {
        auto* title = new QLabel(bandText, this);
        title->setObjectName(QStringLiteral("bandText"));
        title->setContentsMargins(2, 0, 6, 0);
        addWidget(title);
    }
    addWidget(page_);
    setMovable(true);
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea);
}

QRect CDialogBar::Place(int x, int y, int width, int height) const {
    return place_(x, y, width, height);
}

QLineEdit* CDialogBar::AddTextBox(const char* name, QRect box, const QString& prompt,
                                  const QString& tip) {
    auto* edit = new QLineEdit(page_);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setGeometry(box);
    edit->setStatusTip(prompt);
    edit->setToolTip(tip);
    return edit;
}
