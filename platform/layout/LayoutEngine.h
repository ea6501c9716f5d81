#pragma once

#include "platform/layout/LayoutConstraint.h"
#include "platform/layout/LayoutTypes.h"
#include "platform/layout/Solver.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace velomi {

class LayoutItem;

// Solves the constraints of one tree of items; a window (or any root) owns one. Items
// are added as they join the tree and removed as they leave. The engine never owns an
// item: a destroyed item removes itself, and a destroyed engine lets go of its items
// (their constraints stay active and wait for another engine).
//
// Between solves, activations are only queued and edits of constants change the
// tableau in place; solve() reads invalidated intrinsic sizes (the changed ones are one
// edit of the tableau, new ones join the queue), adds the queue in one batch and writes
// every item's variables. An item whose hugging and compression resistance are both
// required can change its intrinsic size without the two ever conflicting.
//
// A required constraint that cannot be satisfied is logged once (category
// "velomi.layout", naming it and a constraint it conflicts with) and dropped until its
// constant, priority or items change; layout goes on with the rest.
class LayoutEngine {
public:
    static std::shared_ptr<LayoutEngine> create(const QString& debugName = {});
    ~LayoutEngine();
    LayoutEngine(const LayoutEngine&) = delete;
    LayoutEngine& operator=(const LayoutEngine&) = delete;

    // Adds the item with its guides and queues its active constraints whose items are
    // all here. An item in another engine is moved here.
    void addItem(LayoutItem& item);
    // Takes out every constraint that mentions the item (they stay active and come
    // back if the item is added again) and its guides. Does nothing for a stranger.
    void removeItem(LayoutItem& item);
    bool containsItem(const LayoutItem& item) const;
    std::size_t itemCount() const { return m_items.size(); }

    // True after anything that changes the solution: activation, deactivation, a new
    // constant or priority, an invalidated intrinsic size, an item added or removed.
    bool needsSolve() const { return m_needsSolve; }
    // Called each time needsSolve() turns true: a root schedules a layout pass here. It
    // must not solve from inside the call.
    void setOnNeedsSolve(std::function<void()> handler) { m_onNeedsSolve = std::move(handler); }
    void solve();

    // The size `item` takes when laid out on its own (its subtree through
    // layoutParent(), without its own automatic frame and without constraints to items
    // outside), with its width and height pulled towards `target` at the given
    // priorities (1000 yields only to required constraints). Nothing is written: the
    // engine's solution stays as it was. {0, 0} for an item not in this engine.
    LayoutSize fittingSize(LayoutItem& item, LayoutSize target, LayoutPriority horizontalPriority,
        LayoutPriority verticalPriority);

    // Constraints in the solver, intrinsic and automatic ones included.
    std::size_t solverConstraintCount() const;
    const QString& debugName() const { return m_debugName; }

private:
    friend class LayoutConstraint;
    friend class LayoutItem;
    using Data = LayoutConstraint::Data;

    explicit LayoutEngine(const QString& debugName);

    void markNeedsSolve();
    void enqueue(const std::shared_ptr<Data>& data);
    void uninstall(Data& data);
    // Queues the constraint in its items' engine when they share one, else it waits.
    static void place(const std::shared_ptr<Data>& data);
    static LayoutDirection resolveDirection(const Data& data);
    // Marks it installed and returns the solver's constraint, for the caller's batch.
    Constraint prepareInstall(const std::shared_ptr<Data>& data);
    void updateConstant(Data& data);
    void markIntrinsicDirty(LayoutItem& item);
    void refreshIntrinsicSizes();
    void flushPending();
    void removeInstalled(Data& data);
    void flushRemovals();
    Constraint solverConstraint(Data& data) const;
    void conflict(const Constraint& dropped, const Constraint& conflicting);
    QString describe(const Constraint& constraint) const;

    QString m_debugName;
    Solver m_solver;
    std::vector<LayoutItem*> m_items;
    std::vector<std::shared_ptr<Data>> m_pending;
    std::vector<std::shared_ptr<Data>> m_installed;
    // Taken out of the engine but not yet out of the solver: a subtree leaving is one
    // batch, removed (or rebuilt around) before the solver is next used.
    std::vector<Constraint> m_removals;
    std::vector<LayoutItem*> m_dirtyIntrinsic;
    std::unordered_set<std::uint64_t> m_reported;
    std::function<void()> m_onNeedsSolve;
    bool m_needsSolve = false;
};

} // namespace velomi
