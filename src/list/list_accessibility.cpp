/*
 * Presents the list view to screen readers as a tree whose children are the rows, followed by the
 * visible scroll bar. The list's interface takes its rows from the engine in sync(), which its
 * queries run first, and makes a row's interface when one is asked for. A row's interface holds
 * just the view and a key and looks its row up again on each call, so it can outlast changes to
 * the list. Events go the other way: SHST_announce_list_changes() has the list compare its present
 * rows, folding and focus with what it last told.
 */
#include "list/list_accessibility.h"

#include "core/gui/accessible_names.h"
#include "list/list_rows.h"
#include "list/show_form.h"
#include "sound/gui/sound_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include <vector>

namespace velmora
{

namespace
{

// A row's identity while it exists: its first line's record and what the row shows. A record
// that the engine's pool gives to a new line shows something else and so makes another row.
struct TRowKey
{
    // The pointers in a key serve as identity and are compared, not followed, so a key may outlive
    // the record it names.
    const Tshow_string_data* first = nullptr;
    TListRowKind kind = TListRowKind::text;
    const void* entry = nullptr;
    // Gives the ordering that the maps below need and the equality that announce() uses.
    auto operator<=>(const TRowKey&) const = default;
};

// The first pointer set wins, in the order node, subspecies, species, family; null when the line
// has none of them.
const void* entry_of(const Tshow_string_data& line)
{
    if (line.node)
        return line.node;
    if (line.subspecies)
        return line.subspecies;
    if (line.species)
        return line.species;
    return line.family;
}

TRowKey key_of(const TShowStrings& list, const TListRow& row)
{
    TRowKey key{&list.line(row.first), row.kind, nullptr};
    // The row's first line may have no entry, so the search goes on through its lines and stops at
    // the first entry found. A row without one keeps null and is told apart by its record and
    // kind.
    for (int i = row.first; i < row.end && !key.entry; ++i)
        key.entry = entry_of(list.line(i));
    return key;
}

// Where the row is painted, in the view's client coordinates.
QRect client_rect_of(const TShowForm& view, const TListRow& row)
{
    const int text_height = view.engine().text_height();
    QRect area;
    for (int i = row.first; i < row.end; ++i)
    {
        const TLinePlace place = view.line_place(i);
        // Makes even an empty line one pixel wide, since an empty rectangle would add nothing to
        // the union.
        const int right = std::max(place.end_x, place.start.x() + 1);
        // QRect includes both corner points, hence right - 1: a line from x 10 to end_x 50 covers
        // 10 to 49. With a text height of 16 and a bottom of 100 it reaches from y 84 to 104, the
        // extra quarter lying below the line's bottom.
        area |= QRect(QPoint(place.start.x(), place.bottom() - text_height),
                      QPoint(right - 1, place.bottom() + text_height / 4));
    }
    return area.translated(view.to_client(QPoint(0, 0)));
}

// The sound-bar record of a recording's row; none.
TSoundBarRecord* sound_bar_of(const TShowStrings& list, const TListRow& row)
{
    for (int i = row.first; i < row.end; ++i)
        if (TSoundBarRecord* record = list.line(i).sound_bar.get())
            return record;
    return nullptr;
}

// The species whose pictures or map the row's indicators open; none.
Tspecies* species_with_pictures(const TShowStrings& list, const TListRow& row)
{
    for (int i = row.first; i < row.end; ++i)
    {
        const Tshow_string_data& line = list.line(i);
        // An indicator counts only with its pictures flag set, while a small picture line counts
        // without it; either needs a species.
        const bool indicator =
            line.type == line_type::media_indicator && (line.data & SHST_has_pictures_flag) != 0;
        if (line.species && (indicator || line.type == line_type::small_picture))
            return line.species;
    }
    return nullptr;
}

Tspecies* species_with_map(const TShowStrings& list, const TListRow& row)
{
    for (int i = row.first; i < row.end; ++i)
        if (list.line(i).type == line_type::map_indicator && list.line(i).species)
            return list.line(i).species;
    return nullptr;
}

class TListAccessible;

// One row of the list.
class TListRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
  public:
    // Keeps a key instead of an index or a row pointer, because both of those go stale when the
    // list takes its rows again.
    TListRowAccessible(TShowForm& view, TRowKey key) : view_(&view), key_(key) {}

    bool isValid() const override;
    // A row is no QObject. TListAccessible::indexOfChild() relies on this null to tell rows from
    // the scroll bar.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    int childCount() const override { return static_cast<int>(controls().size()); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override { return name; }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    TListAccessible* list() const;
    // The row as it stands now; none when it went.
    const TListRow* row() const;
    // The sound bar's button and position bar.
    std::vector<QWidget*> controls() const;

    // Becomes null when the view is destroyed, after which list() and row() return null and the
    // row reports itself invalid.
    QPointer<TShowForm> view_;
    TRowKey key_;
};

// The list view: its rows, then its scroll bar.
class TListAccessible final : public QAccessibleWidget
{
  public:
    explicit TListAccessible(TShowForm& view) : QAccessibleWidget(&view, QAccessible::Tree) {}
    ~TListAccessible() override
    {
        // Registering a row handed its interface to Qt's cache, so the rows are deleted there by
        // id and not with delete.
        for (const auto& [key, id] : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    TShowForm& view() const { return *static_cast<TShowForm*>(widget()); }

    int childCount() const override
    {
        sync();
        // With 3 rows and a visible scroll bar there are 4 children: rows 0 to 2, then the bar at
        // index 3.
        return static_cast<int>(rows_.size()) + (scroll_bar() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override
    {
        sync();
        if (index >= 0 && index < static_cast<int>(rows_.size()))
            return row_interface(index);
        if (index == static_cast<int>(rows_.size()) && scroll_bar())
            return QAccessible::queryAccessibleInterface(scroll_bar());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        sync();
        if (!child)
            return -1;
        // The first test matters: a row's object() is null, and so is scroll_bar() while the bar
        // is hidden, so comparing the two alone would take a row for the bar.
        if (child->object() && child->object() == scroll_bar())
            return static_cast<int>(rows_.size());
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        // The ids are keyed by row, so the search by id runs over all registered rows; the key
        // found then gives the present index.
        for (const auto& [key, known] : ids_)
            if (known == id)
                return index_of(key);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        sync();
        // Screen coordinates come in, while client_rect_of() works in the view's client
        // coordinates. A point on no row is left to the base class.
        const QPoint point = view().viewport()->mapFromGlobal(QPoint(x, y));
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (client_rect_of(view(), rows_[i]).contains(point))
                return row_interface(static_cast<int>(i));
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override
    {
        const int current = current_row();
        // No row has the focus unless the view itself has it, even though the list still has a
        // current line.
        return view().hasFocus() && current >= 0 ? row_interface(current) : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        // A name set on the widget itself takes precedence over the general text for the list.
        if (kind == QAccessible::Name && view().accessibleName().isEmpty())
            return GLB_accessible_text(accessible_text::species_list);
        return QAccessibleWidget::text(kind);
    }

    const std::vector<TListRow>& rows() const
    {
        sync();
        // The reference, and pointers into it, hold only until a later sync() finds the lines
        // changed.
        return rows_;
    }
    // The row's index now; -1 when it went.
    int index_of(const TRowKey& key) const
    {
        sync();
        const auto found = index_by_key_.find(key);
        return found == index_by_key_.end() ? -1 : found->second;
    }
    int current_row() const
    {
        sync();
        // Without a filled list there is no engine line to ask for.
        if (!view().is_filled())
            return -1;
        return SHST_row_of_line(rows_, view().engine().current_line());
    }
    void announce();

  private:
    QScrollBar* scroll_bar() const
    {
        QScrollBar* bar = view().verticalScrollBar();
        return bar && bar->isVisible() ? bar : nullptr;
    }
    QAccessibleInterface* row_interface(int index) const
    {
        const TRowKey& key = keys_[static_cast<std::size_t>(index)];
        // The same key gets the same interface back, so a screen reader keeps its object for a row
        // that merely moved to another index.
        if (const auto found = ids_.find(key); found != ids_.end())
            return QAccessible::accessibleInterface(found->second);
        auto* row = new TListRowAccessible(view(), key);
        ids_[key] = QAccessible::registerAccessibleInterface(row);
        return row;
    }
    // Takes the rows again when the lines changed; the rows that went lose their interfaces.
    void sync() const;
    void tell_rows_changed(const std::map<TRowKey, bool>& expanded_before);

    // These are mutable because the const queries refresh them through sync(). keys_ runs parallel
    // to rows_, index_by_key_ is its reverse, and ids_ holds only rows whose interface was asked
    // for.
    mutable const TShowStrings* engine_seen_ = nullptr;
    mutable unsigned revision_seen_ = 0;
    mutable std::vector<TListRow> rows_;
    mutable std::vector<TRowKey> keys_;
    mutable std::map<TRowKey, int> index_by_key_;
    mutable std::map<TRowKey, QAccessible::Id> ids_;
    // What screen readers were last told.
    std::map<TRowKey, bool> told_expanded_;
    // Kept apart from engine_seen_ and revision_seen_: a query may already have run sync() for a
    // change that announce() has yet to tell.
    const TShowStrings* told_engine_ = nullptr;
    unsigned told_revision_ = 0;
    TRowKey told_current_;
    bool told_focus_ = false;
};

void TListAccessible::sync() const
{
    const TShowStrings* engine = view().is_filled() ? &view().engine() : nullptr;
    const unsigned revision = engine ? engine->revision() : 0;
    // The engine and its revision together identify a state of the lines. Comparing both also
    // catches a new engine whose revision happens to equal the old one's.
    if (engine == engine_seen_ && revision == revision_seen_)
        return;
    // Set before the events below go out, so that a query coming back in while they are sent finds
    // nothing new and returns at once.
    engine_seen_ = engine;
    revision_seen_ = revision;
    rows_ = engine ? SHST_list_rows(*engine) : std::vector<TListRow>();
    keys_.clear();
    index_by_key_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i)
    {
        keys_.push_back(key_of(*engine, rows_[i]));
        index_by_key_[keys_.back()] = static_cast<int>(i);
    }
    for (auto it = ids_.begin(); it != ids_.end();)
    {
        // A row that is still there keeps its id and interface, whatever its new index.
        if (index_by_key_.count(it->first))
        {
            ++it;
            continue;
        }
        QAccessibleInterface* gone = QAccessible::accessibleInterface(it->second);
        // The event goes out before the deletion, while the interface it names still exists.
        QAccessibleEvent destroyed(gone, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&destroyed);
        QAccessible::deleteAccessibleInterface(it->second);
        it = ids_.erase(it);
    }
}

void TListAccessible::announce()
{
    // A copy, because tell_rows_changed() clears told_expanded_ and fills it anew while comparing
    // with the old state.
    const std::map<TRowKey, bool> expanded_before = told_expanded_;
    sync();
    if (engine_seen_ != told_engine_ || revision_seen_ != told_revision_)
    {
        told_engine_ = engine_seen_;
        told_revision_ = revision_seen_;
        tell_rows_changed(expanded_before);
    }
    const int current = current_row();
    const TRowKey current_key = current >= 0 ? keys_[static_cast<std::size_t>(current)] : TRowKey{};
    const bool focus = view().hasFocus() && current >= 0;
    // Tells of focus when the list gains it or when the current row becomes another one. Moving
    // from row 4 to row 5 sends one event with child 5; a call with nothing changed sends none.
    // Keys are compared, so the same row at a shifted index is not announced again.
    if (focus && (!told_focus_ || current_key != told_current_))
    {
        QAccessibleEvent event(&view(), QAccessible::Focus);
        event.setChild(current);
        QAccessible::updateAccessibility(&event);
    }
    // Stored even without focus, so the next call compares with the latest state and not with the
    // last one announced.
    told_current_ = current_key;
    told_focus_ = focus;
}

// One structure change for the list, a creation for each new row when a few came (an entry
// unfolded) and a state change for each row whose entry was folded or unfolded.
void TListAccessible::tell_rows_changed(const std::map<TRowKey, bool>& expanded_before)
{
    constexpr int rows_told_one_by_one = 100;
    QAccessibleEvent reorder(&view(), QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    std::vector<int> created;
    told_expanded_.clear();
    const TShowStrings& list = view().engine();
    for (std::size_t i = 0; i < rows_.size(); ++i)
    {
        const int index = static_cast<int>(i);
        const auto before = expanded_before.find(keys_[i]);
        // A row not known from the last telling is new. It gets no state change below, since there
        // is no earlier state to compare with.
        if (before == expanded_before.end())
            created.push_back(index);
        if (!SHST_row_expandable(list, rows_[i]))
            continue;
        const bool expanded = list.line(rows_[i].fold_line).unfolded();
        told_expanded_[keys_[i]] = expanded;
        if (before != expanded_before.end() && before->second != expanded)
        {
            // The event carries the flags that changed, not their values: folding or unfolding
            // flips both, so both are set.
            QAccessible::State changed;
            changed.expanded = true;
            changed.collapsed = true;
            QAccessibleStateChangeEvent event(&view(), changed);
            event.setChild(index);
            QAccessible::updateAccessibility(&event);
        }
    }
    // Rows without an entry count as seen as well.
    for (const TRowKey& key : keys_)
        told_expanded_.emplace(key, false);
    // With 100 new rows each gets its event; with 101 the structure change sent above has to do,
    // which spares a flood of events when a whole list is filled.
    if (static_cast<int>(created.size()) > rows_told_one_by_one)
        return;
    for (const int index : created)
    {
        QAccessibleEvent event(&view(), QAccessible::ObjectCreated);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
}

// --- A row.

TListAccessible* TListRowAccessible::list() const
{
    if (!view_)
        return nullptr;
    // The cast gives null if the view's interface is of another class; row() then treats the row
    // as gone.
    return dynamic_cast<TListAccessible*>(QAccessible::queryAccessibleInterface(view_.data()));
}

const TListRow* TListRowAccessible::row() const
{
    const TListAccessible* owner = list();
    const int index = owner ? owner->index_of(key_) : -1;
    // Points into the list's rows_, so the result must not be kept across anything that changes
    // the lines.
    return index >= 0 ? &owner->rows()[static_cast<std::size_t>(index)] : nullptr;
}

bool TListRowAccessible::isValid() const
{
    return row() != nullptr;
}

std::vector<QWidget*> TListRowAccessible::controls() const
{
    const TListRow* current = row();
    if (!current)
        return {};
    const TSoundBarRecord* record = sound_bar_of(view_->engine(), *current);
    // A recording's record can exist without a bar; the row then has no children.
    if (!record || !record->bar)
        return {};
    std::vector<QWidget*> widgets{record->bar->button(), record->bar->scroll_bar()};
    // A missing button or position bar is left out and the indexes close up: without a button, the
    // position bar is child 0.
    std::erase(widgets, nullptr);
    return widgets;
}

QAccessibleInterface* TListRowAccessible::child(int index) const
{
    const std::vector<QWidget*> widgets = controls();
    if (index < 0 || index >= static_cast<int>(widgets.size()))
        return nullptr;
    // The controls are ordinary widgets, so Qt supplies their interfaces and none is made or owned
    // here.
    return QAccessible::queryAccessibleInterface(widgets[static_cast<std::size_t>(index)]);
}

int TListRowAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const std::vector<QWidget*> widgets = controls();
    for (std::size_t i = 0; child && i < widgets.size(); ++i)
        if (child->object() == widgets[i])
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* TListRowAccessible::childAt(int x, int y) const
{
    // No conversion is needed, as a control's rect() is in screen coordinates like x and y.
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* control = child(i); control && control->rect().contains(x, y))
            return control;
    return nullptr;
}

QString TListRowAccessible::text(QAccessible::Text kind) const
{
    const TListRow* current = row();
    if (!current)
        return {};
    switch (kind)
    {
    case QAccessible::Name:
        return SHST_row_name(view_->engine(), *current);
    case QAccessible::Description:
        return SHST_row_description(*current);
    default:
        return {};
    }
}

QRect TListRowAccessible::rect() const
{
    const TListRow* current = row();
    if (!current)
        return {};
    const QRect client = client_rect_of(*view_, *current);
    // Moves the corner from client to screen coordinates, which accessibility clients expect, and
    // keeps the size.
    return QRect(view_->viewport()->mapToGlobal(client.topLeft()), client.size());
}

QAccessible::State TListRowAccessible::state() const
{
    QAccessible::State state;
    const TListRow* current = row();
    if (!current)
    {
        // The row has gone from the list or the view was destroyed; a client still holding this
        // interface learns it from this flag.
        state.invalid = true;
        return state;
    }
    const TShowStrings& engine = view_->engine();
    state.focusable = true;
    state.selectable = true;
    if (SHST_row_expandable(engine, *current))
    {
        state.expandable = true;
        const bool unfolded = engine.line(current->fold_line).unfolded();
        state.expanded = unfolded;
        state.collapsed = !unfolded;
    }
    // The row holding the engine's current line counts as selected and active, but as focused only
    // while the view has the keyboard focus.
    if (current->contains(engine.current_line()))
    {
        state.selected = true;
        state.active = true;
        state.focused = view_->hasFocus();
    }
    if (!client_rect_of(*view_, *current).intersects(view_->viewport()->rect()))
        state.offscreen = true;
    return state;
}

// Builds the names from the row's present state, and doAction() checks against them. The localized
// texts are themselves the names, so doAction() has to compare with the same texts.
QStringList TListRowAccessible::actionNames() const
{
    const TListRow* current = row();
    if (!current)
        return {};
    const TShowStrings& engine = view_->engine();
    QStringList names;
    if (SHST_row_expandable(engine, *current))
        names << GLB_accessible_text(engine.line(current->fold_line).unfolded()
                                         ? accessible_text::fold
                                         : accessible_text::unfold);
    if (const TSoundBarRecord* record = sound_bar_of(engine, *current); record && record->bar)
        names << GLB_accessible_text(record->bar->IsPlaying() ? accessible_text::stop
                                                              : accessible_text::play);
    if (species_with_pictures(engine, *current))
        names << GLB_accessible_text(accessible_text::open_pictures);
    if (species_with_map(engine, *current))
        names << GLB_accessible_text(accessible_text::open_map);
    return names;
}

void TListRowAccessible::doAction(const QString& name)
{
    const TListRow* current = row();
    // Refuses an action the row no longer offers. If the row was unfolded meanwhile, it offers
    // only folding, so a late request to unfold does nothing instead of folding it again.
    if (!current || !actionNames().contains(name))
        return;
    TShowForm& view = *view_;
    const TShowStrings& engine = view.engine();
    // A copy, because the calls below can change the lines, after which current would point into
    // replaced rows.
    const TListRow row = *current;
    if (name == GLB_accessible_text(accessible_text::unfold) ||
        name == GLB_accessible_text(accessible_text::fold))
    {
        view.unfold_or_fold_line(row.fold_line);
        return;
    }
    if (TSoundBarRecord* record = sound_bar_of(engine, row); record && record->bar)
    {
        view.set_current_line(std::max(row.first, engine.selectable_line(row.first)));
        if (name == GLB_accessible_text(accessible_text::play))
        {
            // Toggle() is left out when the recording already plays, so that asking to play does
            // not switch it off.
            if (!record->bar->IsPlaying())
                record->bar->Toggle(); // opens the player when needed
        }
        else if (name == GLB_accessible_text(accessible_text::stop))
            record->bar->Stop_and_close();
    }
    // The name passed the check at the top, which offers it only when the row has such a species;
    // the result is therefore used without a null test, here and for the map.
    if (name == GLB_accessible_text(accessible_text::open_pictures))
        view.actions().open_pictures(view, *species_with_pictures(engine, row));
    else if (name == GLB_accessible_text(accessible_text::open_map))
        view.actions().open_distribution_map(view, *species_with_map(engine, row));
}

QAccessibleInterface* list_factory(const QString& class_name, QObject* object)
{
    // Qt asks with the object's class name and then with those of its base classes, so a class
    // derived from TShowForm is matched too. Other objects get null, which leaves them to other
    // factories.
    if (object && object->isWidgetType() &&
        class_name == QLatin1String(TShowForm::staticMetaObject.className()))
        return new TListAccessible(*static_cast<TShowForm*>(object));
    return nullptr;
}

} // namespace

void SHST_install_list_accessibility()
{
    // The static's initializer runs once, so repeated calls install the factory a single time.
    // Call this before a view's interface is first requested, since Qt keeps the interface it has
    // made for an object.
    static const bool installed = []
    {
        QAccessible::installFactory(list_factory);
        return true;
    }();
    (void)installed;
}

void SHST_announce_list_changes(TShowForm& view)
{
    // Without an active accessibility client no interface is made and no rows are compared. The
    // told state then stays behind, and the first call after a client appears catches up with it.
    if (!QAccessible::isActive())
        return;
    if (auto* list = dynamic_cast<TListAccessible*>(QAccessible::queryAccessibleInterface(&view)))
        list->announce();
}

} // namespace velmora
