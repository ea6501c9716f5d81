/*
 * Keeps per-layer facts keyed by layer address and checked against a weak owner, so a dead layer's
 * entry is never read for a new layer at the same address. Extents and backdrop reads are memoized
 * per content version. Each walk begins with beginFrame, which bumps the walk counter, so a change
 * mark set by changeBelow counts only until the next walk. Retained pictures and blurs stay in the
 * entries, listed in m_retaining so that forgetOutside and clearRetained can reach them without
 * scanning every entry. Paint modes are derived from the same extents and backdrop reads the
 * damage tracker sees.
 */
#include "platform/graphics/FramePlan.h"

#include "platform/graphics/Layer.h"

#include <QRect>
#include <algorithm>

namespace velomi::detail {

namespace {

// Larger rasterized subtrees cost more to keep than to repaint; a group painted whole is kept up
// to the same size, so a fade (a toast, an alert) composites the same picture at a new opacity.
constexpr qint64 kMaxKeptPixels = 4096 * 4096;

bool hasVisibleSublayers(const Layer& layer)
{
    const auto& sublayers = layer.sublayers();
    return std::any_of(sublayers.begin(), sublayers.end(), [](const auto& s) { return isVisible(*s); });
}

// Whether the layer's own drawing can leave its rounded shape (and so needs the mask).
bool drawsBeyondShape(const Layer& layer)
{
    return !layer.contents().isNull() || layer.hasCustomDrawing() || layer.drawingBounds() != layer.bounds();
}

} // namespace

FramePlan::Known& FramePlan::known(const Layer& layer)
{
    // An entry whose layer died belongs to nobody; another layer may have its address now.
    Known& entry = m_known[&layer];
    // A fresh entry has an empty weak pointer, so this branch also sets up every first-time entry,
    // not only reused addresses.
    if (entry.owner.expired()) {
        entry = Known();
        entry.owner = layer.weak_from_this();
        // Entries of dead layers go once there are as many again as at the last sweep.
        if (m_known.size() > 2 * m_prunedAt + 64) {
            // With the last sweep leaving 100 entries, the next sweep runs when the map passes
            // 264; only entries of dead layers go, so live entries, including those callers hold
            // references to, stay.
            std::erase_if(m_known,
                [&layer](const auto& item) { return item.first != &layer && item.second.owner.expired(); });
            m_prunedAt = m_known.size();
        }
    }
    return entry;
}

const FramePlan::Known& FramePlan::measured(const Layer& layer)
{
    // The reference survives the recursive calls below: unordered_map insertions keep element
    // references valid, and a sweep erases only dead layers' entries.
    Known& memo = known(layer);
    if (memo.version == layer.contentVersion())
        return memo;
    // A masking layer's extent is its bounds alone, so its shadow and sublayers add nothing; a
    // masked sublayer still counts toward readsBackdrop.
    Rect rect = layer.masksToBounds() ? layer.bounds() : ownDrawingRect(layer);
    if (!layer.masksToBounds() && hasShadow(layer))
        rect = rect.united(shadowRect(layer, m_sigmaPerRadius));
    bool reads = layer.backdropBlurRadius() > 0;
    for (const auto& sublayer : layer.sublayers()) {
        if (!isVisible(*sublayer))
            continue;
        const Known& inner = measured(*sublayer);
        reads = reads || inner.readsBackdrop;
        if (!layer.masksToBounds())
            rect = rect.united(sublayer->transformToSuperlayer().map(inner.extent));
    }
    // The default version of all ones makes a new entry measure on its first call.
    memo.version = layer.contentVersion();
    memo.extent = rect;
    memo.readsBackdrop = reads;
    return memo;
}

Rect FramePlan::extent(const Layer& layer)
{
    return measured(layer).extent;
}

bool FramePlan::readsBackdrop(const Layer& layer)
{
    return measured(layer).readsBackdrop;
}

const FramePlan::Known* FramePlan::find(const Layer& layer) const
{
    const auto it = m_known.find(&layer);
    // Null both for an absent entry and for one whose owner died or is now a different layer.
    return it == m_known.end() || it->second.owner.lock().get() != &layer ? nullptr : &it->second;
}

const FramePlan::Retained* FramePlan::retained(const Layer& layer) const
{
    const Known* entry = find(layer);
    return entry ? &entry->retained : nullptr;
}

bool FramePlan::keepsBlur(const Layer& layer, const QRect& pixels) const
{
    const Retained* kept = retained(layer);
    return kept && !kept->blurred.isNull() && kept->source.contains(pixels);
}

void FramePlan::changeBelow(const Layer& layer)
{
    Known& entry = known(layer);
    // The mark matches m_walks only until the next beginFrame, so changedBelow reports this walk's
    // changes alone.
    entry.changedBelowAt = m_walks;
    entry.retained = Retained();
}

bool FramePlan::changedBelow(const Layer& layer) const
{
    const Known* entry = find(layer);
    return entry && entry->changedBelowAt == m_walks;
}

void FramePlan::keepPictureBelow(const Layer& layer, const QImage& target, const QRect& pixels)
{
    Known& entry = known(layer);
    Retained& kept = entry.retained;
    // A change seen in this walk skips the copy; the picture is kept only on a later frame where
    // nothing beneath changed.
    if ((!kept.picture.isNull() && kept.pixels.contains(pixels)) || entry.changedBelowAt == m_walks)
        return;
    // Clipped to the target, so the kept rect may be smaller than `pixels` and a later call can
    // copy again.
    kept.pixels = pixels.intersected(target.rect());
    kept.picture = target.copy(kept.pixels);
    // Drawn pixel for pixel, whatever ratio the target has.
    kept.picture.setDevicePixelRatio(1);
    retaining(layer);
}

void FramePlan::keepBlur(
    const Layer& layer, const QImage& blurred, const QRect& source, const QTransform& device, double sigma)
{
    Retained& kept = known(layer).retained;
    kept.blurred = blurred;
    kept.source = source;
    kept.device = device;
    kept.sigma = sigma;
    retaining(layer);
}

void FramePlan::retaining(const Layer& layer)
{
    if (std::find(m_retaining.begin(), m_retaining.end(), &layer) == m_retaining.end())
        m_retaining.push_back(&layer);
}

const Layer* FramePlan::pictureBelowFor(const Layer& root, const QRect& needed)
{
    // The frame's records are in paint order: the first from the top that serves.
    for (auto at = m_frame.rbegin(); at != m_frame.rend(); ++at) {
        // Reverse paint order finds the topmost candidate first; layers that do not keep the
        // picture below are passed over even if something is retained for them.
        const Retained* kept = at->layer->keepsPictureBelow() ? retained(*at->layer) : nullptr;
        if (kept && !kept->picture.isNull() && kept->pixels.contains(needed)
            && showsInPlace(*at->layer, root))
            return at->layer;
    }
    return nullptr;
}

void FramePlan::forgetOutside(const Layer& root)
{
    std::erase_if(m_retaining, [&](const Layer* layer) {
        const auto it = m_known.find(layer);
        if (it == m_known.end())
            return true;
        // A layer still in root's tree keeps its retained pictures and its place on the list.
        if (livesIn(it->second.owner, root))
            return false;
        it->second.retained = Retained();
        return true;
    });
}

void FramePlan::clearRetained()
{
    for (const Layer* layer : m_retaining) {
        if (const auto it = m_known.find(layer); it != m_known.end())
            it->second.retained = Retained();
    }
    m_retaining.clear();
}

std::vector<FramePlan::Placed> FramePlan::beginFrame(const QTransform& rootDevice)
{
    // Advancing the counter ends every change mark from the previous walk.
    ++m_walks;
    m_rootDevice = rootDevice;
    m_frameIndex.clear();
    std::vector<Placed> last;
    std::swap(last, m_frame);
    m_frame.reserve(last.size());
    return last;
}

const FramePlan::Placed* FramePlan::placed(const Layer& layer)
{
    // The index is built once from the frame as it stands at the first lookup after beginFrame.
    if (m_frameIndex.empty()) {
        for (std::size_t i = 0; i < m_frame.size(); ++i)
            m_frameIndex.emplace(m_frame[i].layer, i);
    }
    const auto it = m_frameIndex.find(&layer);
    return it == m_frameIndex.end() ? nullptr : &m_frame[it->second];
}

bool FramePlan::showsInPlace(const Layer& layer, const Layer& root)
{
    const Placed* at = placed(layer);
    if (!at || !at->visible)
        return false;
    // Only the layers above are checked: every ancestor must paint in place, and the chain must
    // end at root rather than another tree's top.
    while (at->superlayer != Placed::kNone) {
        at = &m_frame[at->superlayer];
        if (at->mode.kind != PaintMode::Kind::InPlace)
            return false;
    }
    return at->layer == &root;
}

QRect FramePlan::clipAbove(const Placed& placed) const
{
    // An effectively unbounded start, narrowed by the device-mapped bounds of each masking
    // ancestor.
    QRectF clipped(-1e7, -1e7, 2e7, 2e7);
    for (std::size_t up = placed.superlayer; up != Placed::kNone; up = m_frame[up].superlayer) {
        const Placed& above = m_frame[up];
        if (above.layer->masksToBounds())
            clipped = clipped.intersected(above.device.mapRect(above.layer->bounds().toQRectF()));
    }
    return clipped.toAlignedRect();
}

PaintMode FramePlan::mode(const Layer& layer, const QTransform& device)
{
    const bool masks = layer.masksToBounds();
    const bool sublayers = hasVisibleSublayers(layer);
    PaintMode mode;
    // A plain rect clip only works when the transform at most scales and translates and the shape
    // is a rectangle; otherwise masking needs a mask.
    mode.rectClip = masks && device.type() <= QTransform::TxScale && layer.shape().isRectangular();
    mode.masked = masks && !mode.rectClip && (sublayers || drawsBeyondShape(layer));
    const bool overlapping
        = sublayers || hasShadow(layer) || layer.backdropBlurRadius() > 0 || layer.ownPaintCount() > 1;
    const bool reads = readsBackdrop(layer);
    const QRect pixels = device.mapRect(extent(layer).toQRectF()).toAlignedRect();
    // 4096 × 4096 is 16,777,216 pixels; a 5000 × 4000 device extent (20,000,000) is too large to
    // keep.
    const bool small = qint64(pixels.width()) * pixels.height() <= kMaxKeptPixels;
    // A subtree that reads its backdrop is never rasterized or kept whole, since its picture
    // changes with what lies beneath it.
    if (layer.shouldRasterize() && !reads && small)
        mode.kind = PaintMode::Kind::Rasterized;
    else if (mode.masked || (overlapping && (layer.opacity() < 1 || layer.blendMode() != BlendMode::Normal)))
        mode.kind = PaintMode::Kind::Group;
    else if (layer.shouldRasterize() && !reads)
        mode.kind = PaintMode::Kind::Group; // too large to keep: painted as a group each frame
    mode.keptWhole = mode.kind == PaintMode::Kind::Group && !reads && small;
    return mode;
}

} // namespace velomi::detail
