#include "app/NavBar.h"

#include "editors/BlockWords.h"
#include "platform/faces/ProgramFaces.h"
#include "platform/text/CodePage.h"
#include "records/BlockCatalog.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollArea>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// TPaletteItemDelegate: paints the item that has the keyboard as a selected one. A list view
// flags its current item as focused only while it has the keyboard, and the palette's lists
// select nothing, so the mark comes and goes with the keyboard and a click leaves none.
class TPaletteItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem marked(option);
        if (marked.state & QStyle::State_HasFocus) {
            marked.state |= QStyle::State_Selected | QStyle::State_Active;
            marked.showDecorationSelected = true; // the whole item, not only its caption
        }
        QStyledItemDelegate::paint(painter, marked, index);
    }
};

// The palette groups in plain words, by group number (the catalogue's own captions, such as
// "Executable Mod", stay as they are in the catalogue).
constexpr const char* kGroupCaptions[] = {
    QT_TRANSLATE_NOOP("TNavBar", "Actions"),
    QT_TRANSLATE_NOOP("TNavBar", "Sensors and Ports"),
    QT_TRANSLATE_NOOP("TNavBar", "Control"),
    QT_TRANSLATE_NOOP("TNavBar", "Program"),
};

// An item's text: the block's name in the interface's language (the caption the canvas shows,
// in English); the tip gives the caption beside a translated name.
QString paletteItemText(BlockType type) {
    return editors::blockName(type);
}

// The tip of a palette item: what the block is called and what it does, then how it goes in.
QString insertHint(BlockType type) {
    //: A palette item's tip: the block's name, what it does, and how it goes into the chart.
    return TNavBar::tr("%1: %2\nClick to put it below the selected block or at the selected "
                       "spot.")
        .arg(editors::blockNameWithShortName(type), editors::blockDescription(type));
}

} // namespace

QString PaletteGroupCaption(const TPaletteGroup& group) {
    if (group.number >= 1 && group.number <= static_cast<int>(std::size(kGroupCaptions)))
        return TNavBar::tr(kGroupCaptions[group.number - 1]);
    return TNavBar::tr(std::string(group.caption).c_str());
}

TNavBar::TNavBar(QWidget* parent) : QToolBox(parent) {
    setObjectName("NavBar1");
    // Group headers a little smaller than the items, so the longest fits the strip.
    setFont(platform::monoFont(14));
    // Items wide enough for the longest name, so that none is cut off.
    const QFontMetrics itemMetrics(platform::monoFont(16));
    int itemWidth = 118;
    for (const TPaletteGroup& group : PaletteGroups())
        for (int type : group.items)
            itemWidth = std::max(
                itemWidth,
                itemMetrics.horizontalAdvance(paletteItemText(static_cast<BlockType>(type))) + 12);
    m_itemWidth = itemWidth;
    for (const TPaletteGroup& group : PaletteGroups()) {
        const QString groupCaption = PaletteGroupCaption(group);
        auto* list = new QListWidget(this);
        list->setFont(platform::monoFont(16));
        list->setObjectName(QString("NavBar1Group%1").arg(group.number));
        list->setAccessibleName(groupCaption);
        // One column of items, each a 38 x 38 picture above its caption.
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(false);
        list->setMovement(QListView::Static);
        list->setResizeMode(QListView::Adjust);
        list->setIconSize(QSize(38, 38));
        list->setGridSize(QSize(itemWidth + 2, 64));
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setDragEnabled(false);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        // Tab reaches the list; a click does not take the keyboard from the canvas.
        list->setFocusPolicy(Qt::TabFocus);
        list->setItemDelegate(new TPaletteItemDelegate(list));
        for (int type : group.items) {
            const TBlockInfo* info = FindBlockInfo(type);
            auto* item = new QListWidgetItem(
                QIcon(
                    QString(":/palette/palette_%1.svg").arg(info->paletteImage, 2, 10, QChar('0'))),
                paletteItemText(info->type), list);
            item->setData(Qt::UserRole, type);
            item->setData(Qt::AccessibleTextRole, editors::blockNameWithShortName(info->type));
            item->setTextAlignment(Qt::AlignCenter);
            item->setSizeHint(QSize(itemWidth, 62));
            item->setToolTip(insertHint(info->type));
            item->setData(Qt::AccessibleDescriptionRole, insertHint(info->type));
        }
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            emit itemClicked(item->data(Qt::UserRole).toInt());
        });
        list->installEventFilter(this);
        addItem(list, groupCaption);
    }
    // The tool box puts each list in a frame of its own that would be a Tab stop of its own.
    for (QScrollArea* frame : findChildren<QScrollArea*>())
        frame->setFocusPolicy(Qt::NoFocus);
    setCurrentIndex(0);
    // The palette as a whole stands for the open group's list: a Tab order set on the palette
    // (which needs a focus policy to be taken) and setFocus on it reach that list.
    setFocusPolicy(Qt::TabFocus);
    setFocusProxy(groupList(0));
    connect(this, &QToolBox::currentChanged, this,
            [this](int index) { setFocusProxy(groupList(index)); });
    // Group headers as flat buttons in button-text on button-face colours.
    setStyleSheet("QToolBox::tab { background: palette(button);"
                  " color: palette(button-text); border: 1px solid palette(mid);"
                  " border-radius: 3px; padding-left: 2px; }"
                  "QToolBox::tab:selected { background: palette(light); }");
}

QListWidget* TNavBar::groupList(int index) const {
    return qobject_cast<QListWidget*>(widget(index));
}

bool TNavBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        if (auto* list = qobject_cast<QListWidget*>(watched); list && indexOf(list) >= 0)
            return groupListKey(list, static_cast<QKeyEvent*>(event));
    return QToolBox::eventFilter(watched, event);
}

bool TNavBar::groupListKey(QListWidget* list, QKeyEvent* event) {
    if (event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false; // combinations stay the list's
    const int group = indexOf(list);
    const int row = list->currentRow();
    switch (event->key()) {
    case Qt::Key_Up:
        // The first item goes on to the last item of the group above.
        if (row > 0)
            list->setCurrentRow(row - 1);
        else if (row < 0)
            list->setCurrentRow(0);
        else if (group > 0)
            moveToGroup(group - 1, groupList(group - 1)->count() - 1);
        return true;
    case Qt::Key_Down:
        // The last item goes on to the first item of the group below.
        if (row < list->count() - 1)
            list->setCurrentRow(row + 1);
        else if (group < count() - 1)
            moveToGroup(group + 1, 0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The current item, as a click on it.
        if (QListWidgetItem* item = list->currentItem())
            emit itemClicked(item->data(Qt::UserRole).toInt());
        return true;
    default:
        return false;
    }
}

void TNavBar::moveToGroup(int index, int row) {
    QListWidget* next = groupList(index);
    // Hiding the list that has the keyboard would hand it on to the next widget of the window
    // (the canvas): the palette itself holds it while the groups change.
    setFocusProxy(nullptr);
    setFocus(Qt::OtherFocusReason);
    setCurrentIndex(index); // the open list becomes the proxy again
    next->setCurrentRow(row);
    next->setFocus(Qt::TabFocusReason);
}

int TNavBar::preferredWidth() const {
    // The widest item with the list's scroll bar and frame beside it, or the widest group
    // header, whichever needs more.
    int headers = 0;
    const QFontMetrics headerMetrics(font());
    for (int i = 0; i < count(); ++i)
        headers = std::max(headers, headerMetrics.horizontalAdvance(itemText(i)) + 30);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return std::max(headers, m_itemWidth + 2 + scrollBar + 8);
}
