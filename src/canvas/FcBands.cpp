// The canvas's bands: runs of objects and lines that move up and down together, their groups,
// and moving objects between them.
#include "canvas/FcInternal.h"
#include "canvas/FlowChart.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

using namespace fcdetail;

// ---------------------------------------------------------------------------------------------
// Bands

void TFlowChart::groupChanged(const TFcBand& band) {
    // The group's box is worked out again from its bands' boxes when next needed.
    if (TFcBand* group = band.m_group) {
        ++group->m_revision;
        group->m_boxStale = true;
    }
}

void TFlowChart::swapBands(std::size_t a, std::size_t b) {
    std::swap(m_bands[a], m_bands[b]);
    m_bands[a]->m_index = a;
    m_bands[b]->m_index = b;
}

void TFlowChart::leaveGroup(TFcBand& band) {
    TFcBand* group = band.m_group;
    if (!group)
        return;
    groupChanged(band);
    band.m_dy += group->m_dy;
    group->m_memberCrossLines -= band.m_crossLines.size();
    std::erase(group->m_members, &band);
    band.m_group = nullptr;
    swapBands(band.m_index, m_loose++);
}

void TFlowChart::bandAdded(TFcBand& band, const TFcRect& local, const TFcRect& localDamage) {
    ++band.m_revision;
    groupChanged(band);
    if (band.m_boxStale)
        return;
    if (band.m_boxEmpty) {
        band.m_box = local;
        band.m_damage = localDamage;
        band.m_boxEmpty = false;
        return;
    }
    growBy(band.m_box, local);
    growBy(band.m_damage, localDamage);
}

void TFlowChart::bandRemoved(TFcBand& band, const TFcRect& local, const TFcRect& localDamage) {
    ++band.m_revision;
    groupChanged(band);
    if (band.m_boxStale || band.m_boxEmpty)
        return;
    if (onEdge(local, band.m_box) || onEdge(localDamage, band.m_damage))
        band.m_boxStale = true;
}

void TFlowChart::bandChanged(TFcBand& band, const TFcRect& before, const TFcRect& beforeDamage,
                             const TFcRect& after, const TFcRect& afterDamage) {
    bandRemoved(band, before, beforeDamage);
    bandAdded(band, after, afterDamage);
}

void TFlowChart::freshBox(const TFcBand& band) const {
    if (!band.m_boxStale)
        return;
    band.m_boxEmpty = true;
    const auto add = [&band](const TFcRect& r, const TFcRect& damage) {
        if (band.m_boxEmpty) {
            band.m_box = r;
            band.m_damage = damage;
            band.m_boxEmpty = false;
        } else {
            growBy(band.m_box, r);
            growBy(band.m_damage, damage);
        }
    };
    if (band.m_isGroup) {
        for (const TFcBand* member : band.m_members) {
            freshBox(*member);
            if (!member->m_boxEmpty)
                add(member->m_box.translated(0, member->m_dy),
                    member->m_damage.translated(0, member->m_dy));
        }
        band.m_boxStale = false;
        return;
    }
    compact(band);
    for (const Slot& s : band.m_slots)
        if (s.object)
            add(s.bounds, s.bounds.inflated(kObjectDamageMargin));
    for (const LineSlot& s : band.m_lineSlots)
        if (s.connection)
            add(s.bounds, s.connection->localDamage());
    band.m_boxStale = false;
}

TFcBand* TFlowChart::AddBand(std::size_t objects, std::size_t lines) {
    m_bands.push_back(std::unique_ptr<TFcBand>(new TFcBand));
    TFcBand* band = m_bands.back().get();
    band->m_slots.reserve(objects);
    band->m_lineSlots.reserve(lines);
    band->m_index = m_bands.size() - 1;
    swapBands(band->m_index, m_loose++);
    return band;
}

TFcBand* TFlowChart::AddBandGroup() {
    m_groups.push_back(std::unique_ptr<TFcBand>(new TFcBand));
    TFcBand* group = m_groups.back().get();
    group->m_isGroup = true;
    group->m_index = m_groups.size() - 1;
    return group;
}

void TFlowChart::SetBandGroup(TFcBand* band, TFcBand* group) {
    if (!band || band == m_root || band->m_isGroup || band->m_group == group ||
        (group && !group->m_isGroup))
        return;
    leaveGroup(*band);
    if (!group)
        return;
    band->m_group = group;
    band->m_dy -= group->m_dy;
    swapBands(band->m_index, --m_loose);
    group->m_members.push_back(band);
    group->m_memberCrossLines += band->m_crossLines.size();
    groupChanged(*band);
}

void TFlowChart::RemoveBand(TFcBand* band) {
    if (!band || band == m_root)
        return;
    if (band->m_isGroup) {
        while (!band->m_members.empty())
            leaveGroup(*band->m_members.back());
        const std::size_t at = band->m_index;
        m_groups[at] = std::move(m_groups.back());
        m_groups[at]->m_index = at;
        m_groups.pop_back();
        return;
    }
    leaveGroup(*band);
    if (band->m_liveObjects > 0) {
        std::vector<TFcObject*> left;
        for (const Slot& s : band->m_slots)
            if (s.object)
                left.push_back(s.object);
        MoveToBand(left, nullptr);
    }
    // The order of the bands means nothing but for the split between those in no group and the
    // rest: the band goes to the end of the first part, then changes places with the last band.
    swapBands(band->m_index, --m_loose);
    swapBands(band->m_index, m_bands.size() - 1);
    m_bands.pop_back();
}

void TFlowChart::DropBand(TFcBand* band) {
    if (!band)
        return;
    if (band->m_isGroup) {
        RemoveBand(band);
        return;
    }
    TFcBand& b = *band;
    leaveGroup(b);
    if ((m_dragObject && m_dragObject->m_band == band) ||
        (m_pressedSelected && m_pressedSelected->m_band == band))
        CancelDrag();
    // Lines with one end elsewhere go the usual way: that end keeps living.
    const std::vector<TFcConnection*> crossing = b.m_crossLines;
    for (TFcConnection* c : crossing)
        RemoveConnection(c);
    freshBox(b);
    if (!b.m_boxEmpty) {
        invalidate(b.m_damage.translated(0, b.Offset()));
        noteRectRemoved(b.m_box.translated(0, b.Offset()));
    }
    // Whoever is told of an object going may still look at it and its lines.
    const auto elsewhere = [band](const TFcObject* o) { return o->m_band != band; };
    for (const Slot& s : b.m_slots) {
        TFcObject* o = s.object;
        if (!o)
            continue;
        DeselectItem(*o);
        if (m_listener)
            m_listener->fcRemoving(*o);
        for (TFcObject* owner : o->m_groupOwners)
            if (elsewhere(owner))
                std::erase(owner->m_group, o);
        for (TFcObject* member : o->m_group)
            if (elsewhere(member))
                eraseValue(member->m_groupOwners, o);
    }
    for (const LineSlot& s : b.m_lineSlots) {
        if (!s.connection)
            continue;
        DeselectItem(*s.connection);
        m_connections.erase(s.connection->m_self);
    }
    for (const Slot& s : b.m_slots)
        if (s.object)
            m_objects.erase(s.object->m_self);
    b.m_slots.clear();
    b.m_lineSlots.clear();
    b.m_holes = b.m_lineHoles = 0;
    b.m_liveObjects = b.m_liveLines = 0;
    b.m_boxEmpty = true;
    ++b.m_revision;
    if (band != m_root)
        RemoveBand(band);
    geometryChanged();
}

void TFlowChart::MoveToBand(std::span<TFcObject* const> objects, TFcBand* band) {
    TFcBand& to = band ? *band : *m_root;
    // Lines come out of their bands while their ends are still where they were, and go back
    // once every end has arrived: a line between two moved objects lands in the new band.
    std::vector<TFcConnection*> lines;
    for (const TFcObject* o : objects)
        if (o->m_band != &to)
            lines.insert(lines.end(), o->m_attached.begin(), o->m_attached.end());
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::vector<std::vector<TFcPoint>> points;
    points.reserve(lines.size());
    for (TFcConnection* c : lines) {
        points.push_back(c->Points());
        unlinkLine(*c);
    }
    for (TFcObject* o : objects) {
        TFcBand& from = *o->m_band;
        if (&from == &to)
            continue;
        const int top = o->Top();
        const Slot slot = from.m_slots[o->m_slot];
        from.m_slots[o->m_slot].object = nullptr;
        ++from.m_holes;
        --from.m_liveObjects;
        const TFcRect before = o->localRect();
        bandRemoved(from, before, before.inflated(kObjectDamageMargin));
        o->m_band = &to;
        o->m_top = top - to.Offset();
        const TFcRect local = o->localRect();
        o->m_slot = to.m_slots.size();
        to.m_slots.push_back({local, o, slot.visible});
        ++to.m_liveObjects;
        bandAdded(to, local, local.inflated(kObjectDamageMargin));
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        linkLine(*lines[i], points[i].front(), points[i].back());
}

void TFlowChart::ShiftBand(TFcBand* band, int dy) {
    ShiftBands({&band, 1}, dy);
}

void TFlowChart::ShiftBands(std::span<TFcBand* const> bands, int dy) {
    if (dy == 0 || bands.empty())
        return;
    BeginUpdate();
    // Everything moves by dy: the union of the bands' boxes speaks for them all.
    bool moved = false;
    TFcRect box, damage;
    for (TFcBand* band : bands) {
        if (!band || band == m_root)
            continue;
        bool any = band->m_isGroup || band->m_liveObjects + band->m_liveLines > 0;
        if (any) {
            freshBox(*band);
            any = !band->m_boxEmpty;
        }
        if (any) {
            const TFcRect b = band->m_box.translated(0, band->Offset());
            const TFcRect d = band->m_damage.translated(0, band->Offset());
            if (!moved) {
                box = b;
                damage = d;
            } else {
                growBy(box, b);
                growBy(damage, d);
            }
            moved = true;
        }
        band->m_dy += dy;
        groupChanged(*band);
        if (!band->m_isGroup) {
            for (TFcConnection* c : band->m_crossLines)
                c->reroute();
        } else if (band->m_memberCrossLines > 0) {
            for (const TFcBand* member : band->m_members)
                for (TFcConnection* c : member->m_crossLines)
                    c->reroute();
        }
    }
    if (moved) {
        invalidate(damage);
        invalidate(damage.translated(0, dy));
        noteRectChanged(box, box.translated(0, dy));
    }
    EndUpdate();
}

namespace {
// Rectangles of one band gathered while they all move by the same amount: whatever asks about
// each of them (the damage, the extent, the band's box) gets the same answer from their union.
struct TShiftRun {
    TFcBand* band = nullptr;
    TFcRect bounds;
    TFcRect damage;
    void add(const TFcRect& r, const TFcRect& d) {
        if (!band) {
            bounds = r;
            damage = d;
        } else {
            growBy(bounds, r);
            growBy(damage, d);
        }
    }
};
} // namespace

void TFlowChart::ShiftObjects(std::span<TFcObject* const> objects, int dy) {
    if (dy == 0 || objects.empty())
        return;
    BeginUpdate();
    TShiftRun run;
    const auto flush = [this, &run, dy] {
        if (!run.band)
            return;
        const int at = run.band->Offset();
        invalidate(run.damage.translated(0, at));
        invalidate(run.damage.translated(0, at + dy));
        noteRectChanged(run.bounds.translated(0, at), run.bounds.translated(0, at + dy));
        bandChanged(*run.band, run.bounds, run.damage, run.bounds.translated(0, dy),
                    run.damage.translated(0, dy));
        run.band = nullptr;
    };
    const auto gather = [&](TFcBand* band, const TFcRect& r, const TFcRect& d) {
        if (band != run.band)
            flush();
        run.add(r, d);
        run.band = band;
    };
    for (TFcObject* o : objects)
        o->m_shifting = true;
    for (TFcObject* o : objects) {
        const TFcRect local = o->localRect();
        gather(o->m_band, local, local.inflated(kObjectDamageMargin));
        o->m_top += dy;
        o->m_band->m_slots[o->m_slot].bounds = local.translated(0, dy);
    }
    // A line whose ends both moved moves with them, in one piece; any other is rerouted once
    // every end has moved.
    std::vector<TFcConnection*> others;
    for (TFcObject* o : objects)
        for (TFcConnection* c : o->m_attached) {
            if (!c->m_source || !c->m_dest || !c->m_source->m_shifting || !c->m_dest->m_shifting) {
                others.push_back(c);
                continue;
            }
            if (c->m_source != o)
                continue; // moved from its source
            const TFcRect local = c->localBounds();
            gather(c->m_band, local, c->localDamage());
            for (TFcPoint& p : c->m_points)
                p.y += dy;
            c->m_band->m_lineSlots[c->m_slot].bounds = local.translated(0, dy);
        }
    flush();
    for (TFcObject* o : objects)
        o->m_shifting = false;
    for (TFcConnection* c : others)
        c->reroute();
    EndUpdate();
}

void TFlowChart::objectMoved(TFcObject& object, const TFcRect& before) {
    const TFcRect after = object.BoundsRect();
    TFcBand& band = *object.m_band;
    const TFcRect localBefore = before.translated(0, -band.Offset());
    const TFcRect local = object.localRect();
    band.m_slots[object.m_slot].bounds = local;
    invalidate(before.inflated(kObjectDamageMargin));
    invalidate(after.inflated(kObjectDamageMargin));
    noteRectChanged(before, after);
    bandChanged(band, localBefore, localBefore.inflated(kObjectDamageMargin), local,
                local.inflated(kObjectDamageMargin));
    for (TFcConnection* c : object.m_attached)
        c->reroute();
    geometryChanged();
}
