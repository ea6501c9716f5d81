#include "platform/graphics/DamageTracker.h"

#include "platform/graphics/FramePlan.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/LayerExtent.h"
#include "platform/graphics/Renderer.h"

#include <algorithm>
#include <cmath>

namespace velomi {

namespace {

QRect devicePixels(const Rect& rect)
{
    constexpr int slack = detail::kPlacementSlack;
    return rect.isEmpty() ? QRect() : rect.toQRectF().toAlignedRect().adjusted(-slack, -slack, slack, slack);
}

} // namespace

DamageTracker::DamageTracker(double shadowSigmaPerRadius)
    : m_plan(std::make_shared<detail::FramePlan>(shadowSigmaPerRadius))
{
}

DamageTracker::DamageTracker(Renderer& renderer)
    : m_plan(renderer.plan())
{
}

DamageTracker::~DamageTracker() = default;

bool DamageTracker::changedBelow(const Layer& layer) const
{
    return m_plan->changedBelow(layer);
}

QRegion DamageTracker::collect(Layer& root, double devicePixelRatio, const QRect& pixels)
{
    const bool full = m_full || devicePixelRatio != m_ratio;
    m_full = false;
    m_ratio = devicePixelRatio;
    m_readers.clear();
    m_previous = m_plan->beginFrame(QTransform::fromScale(devicePixelRatio, devicePixelRatio));
    m_met.assign(m_previous.size(), false);
    m_previousIndex.clear();
    QRegion damage;
    walk(root, Record::kNone, full, damage);
    // What a removed subtree painted must be painted over; it may have lain beneath any reader.
    QRegion detached;
    for (std::size_t i = 0; i < m_previous.size(); ++i) {
        if (!m_met[i] && !m_previous[i].painted.isEmpty())
            detached += devicePixels(m_previous[i].painted);
    }
    root.clearNeedsDisplay();
    m_seenRoot = &root;
    m_seenVersion = root.contentVersion();
    for (auto reader = m_readers.begin(); reader != m_readers.end(); ++reader) {
        reader->changedBelow = reader->changedBelow || full
            || (reader->reads.isNull() || reader->layer->keepsPictureBelow()
                    ? !detached.isEmpty()
                    : detached.intersects(reader->reads));
        // A blur painted before it that reads anew paints anew, beneath it.
        reader->changedBelow
            = reader->changedBelow || std::any_of(m_readers.begin(), reader, [&](const Reader& beneath) {
                  return beneath.changedBelow && !beneath.shape.isNull()
                      && (reader->reads.isNull() || beneath.shape.intersects(reader->reads));
              });
        if (reader->changedBelow)
            m_plan->changeBelow(*reader->layer);
    }
    if (full)
        return QRegion(pixels);
    damage += detached;
    growForBackdrops(damage, pixels);
    return damage.intersected(pixels);
}

const DamageTracker::Record* DamageTracker::previous(const Layer& layer)
{
    // Most frames meet the layers in the same order as the last one.
    std::size_t index = m_plan->frame().size();
    if (index >= m_previous.size() || m_previous[index].layer != &layer) {
        if (m_previousIndex.empty()) {
            for (std::size_t i = 0; i < m_previous.size(); ++i)
                m_previousIndex.emplace(m_previous[i].layer, i);
        }
        const auto it = m_previousIndex.find(&layer);
        if (it == m_previousIndex.end())
            return nullptr;
        index = it->second;
    }
    m_met[index] = true;
    return &m_previous[index];
}

bool DamageTracker::isCurrent(const Layer& root) const
{
    return m_seenRoot == &root && root.contentVersion() == m_seenVersion && !root.needsDisplay();
}

void DamageTracker::growForBackdrops(QRegion& damage, const QRect& pixels)
{
    // Backdrops may read each other's output; each round that grows the region grows it for a
    // reader that has not grown it before, so it ends after as many rounds as there are readers.
    for (bool grew = true; grew;) {
        grew = false;
        for (Reader& reader : m_readers) {
            if (reader.grown || reader.shape.isNull())
                continue;
            // A new blur must read all it reads afresh; an unchanged one repainted in part needs
            // the one the painter kept, or the same.
            const bool grow = reader.changedBelow ? damage.intersects(reader.reads)
                                                  : damage.intersects(reader.shape)
                    && !m_plan->keepsBlur(*reader.layer, reader.reads.intersected(pixels));
            if (!grow)
                continue;
            reader.grown = true;
            if (damage.intersected(reader.reads) != QRegion(reader.reads)) {
                damage += reader.reads;
                grew = true;
            }
        }
    }
}

void DamageTracker::walk(const Layer& layer, std::size_t superlayer, bool covered, QRegion& damage)
{
    const Record* above = superlayer == Record::kNone ? nullptr : &m_plan->frame()[superlayer];
    Record record;
    record.layer = &layer;
    record.superlayer = superlayer;
    record.device
        = layer.transformToSuperlayer().toQTransform() * (above ? above->device : m_plan->rootDevice());
    record.visible = (!above || above->visible) && detail::isVisible(layer) && record.device.isInvertible();
    record.opacity = (above ? above->opacity : 1) * layer.opacity();
    if (record.visible) {
        record.painted = Rect::fromQRectF(record.device.mapRect(m_plan->extent(layer).toQRectF()));
        record.mode = m_plan->mode(layer, record.device);
    }
    const QTransform& device = record.device;
    const bool visible = record.visible;
    const Record* before = previous(layer);
    const Rect painted = before ? before->painted : Rect();
    if (visible && layer.backdropBlurRadius() > 0) {
        const int reach = detail::blurReach(detail::backdropSigma(layer, device));
        Reader reader;
        reader.layer = &layer;
        reader.shape = device.mapRect(layer.bounds().toQRectF()).toAlignedRect();
        reader.reads = reader.shape.adjusted(-reach, -reach, reach, reach);
        // Damage so far lies beneath it; a blur that moved or changed reads anew too. A picture
        // kept below it holds all it covers, not only what the blur reads.
        reader.changedBelow = damage.intersects(reader.reads) || layer.needsDisplay() || covered
            || (layer.keepsPictureBelow() && !damage.isEmpty());
        m_readers.push_back(reader);
    } else if (layer.keepsPictureBelow()) {
        // Hidden or not: a picture kept while it showed must not outlive a change beneath it.
        Reader reader;
        reader.layer = &layer;
        reader.changedBelow = !damage.isEmpty();
        m_readers.push_back(reader);
    }
    // Where the subtree was and where it is cover every change inside it too. A layer painted
    // another way (a group that lost its last visible sublayer) changes all its pixels a little.
    if ((layer.needsDisplay() || !before || before->mode != record.mode) && !covered) {
        damage += devicePixels(painted);
        damage += devicePixels(record.painted);
        covered = true;
    }
    const std::size_t index = m_plan->frame().size();
    m_plan->place(record);
    for (const auto& sublayer : layer.sublayers())
        walk(*sublayer, index, covered, damage);
}

} // namespace velomi
