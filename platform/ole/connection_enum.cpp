// The enumerators of connection points and connections: a copy of the items taken when the
// enumerator was made, with a reference held on each for the enumerator's life.
#include <utility>
#include <vector>

#include "platform/ole/connection_point.h"
#include "platform/ole/host_calls.h"
#include "platform/ole/simple_object.h"

namespace ole {
namespace {

// A connection's sink is the host's; a connection point is our own.
struct ConnectionItem {
    // Both traits keep exactly one reference per item for the enumerator.
    static void Hold(const CONNECTDATA& item) { HostAddRef(item.pUnk); }
    static void Drop(const CONNECTDATA& item) { HostRelease(item.pUnk); }
};
struct PointItem {
    static void Hold(IConnectionPoint* item) { item->AddRef(); }
    static void Drop(IConnectionPoint* item) { item->Release(); }
};

// Traits supplies Hold and Drop for Item, so one template serves both enumerator interfaces, and
// kIid tells them apart.
template <class Interface, const IID& kIid, class Item, class Traits>
class SnapshotEnum final : public SimpleObject<Interface, kIid> {
  public:
    // Every item gets one reference here, dropped only in the destructor, so the snapshot stays
    // valid after the source list changes. next sets the cursor; Clone passes its own.
    SnapshotEnum(std::vector<Item> items, std::size_t next) : items_(std::move(items)), next_(next) {
        for (const Item& item : items_) Traits::Hold(item);
    }

    HRESULT Next(ULONG count, Item* items, ULONG* fetched) override {
        if (fetched) *fetched = 0;
        // A null fetched is allowed only for single-item requests, and *fetched is already 0 when
        // this returns E_POINTER.
        if (!items || (!fetched && count != 1)) return E_POINTER;
        ULONG given = 0;
        for (; given < count && next_ < items_.size(); ++given, ++next_) {
            items[given] = items_[next_];
            // Each handed-out item carries a new reference for the receiver, apart from the
            // enumerator's own.
            Traits::Hold(items[given]);
        }
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        // next_ never passes size(), so left cannot wrap. With 5 items, next_ 3 and Skip(4), next_
        // becomes 5 and the answer is S_FALSE.
        const std::size_t left = items_.size() - next_;
        next_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT Clone(Interface** copy) override {
        if (!copy) return E_POINTER;
        *copy = new SnapshotEnum(items_, next_);
        return S_OK;
    }

  private:
    ~SnapshotEnum() override {
        // Drops the references taken in the constructor.
        for (const Item& item : items_) Traits::Drop(item);
    }

    std::vector<Item> items_;
    std::size_t next_;
};

using ConnectionEnum = SnapshotEnum<IEnumConnections, IID_IEnumConnections, CONNECTDATA, ConnectionItem>;
using PointEnum =
    SnapshotEnum<IEnumConnectionPoints, IID_IEnumConnectionPoints, IConnectionPoint*, PointItem>;

}  // namespace

// The cursor starts at the first item.
IEnumConnections* NewConnectionEnum(const std::vector<CONNECTDATA>& connections) {
    return new ConnectionEnum(connections, 0);
}

IEnumConnectionPoints* NewConnectionPointEnum(const std::vector<IConnectionPoint*>& points) {
    return new PointEnum(points, 0);
}

}  // namespace ole
