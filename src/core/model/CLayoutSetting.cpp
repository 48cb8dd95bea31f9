/*
 * Implements the layout record: its named properties come from one static table generated from the
 * property macro list and are answered before the base class's names. The layout owns its items
 * through raw next links, and its two image prototypes and view-state block through unique_ptrs.
 * Each copy path builds whatever can fail before it touches the target. CopyDeep re-creates
 * children through an ItemFactory, while SyncFrom copies into existing items matched by object id.
 */
#include "model/CLayoutSetting.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/CImageObj.h"
#include "model/ObjectList.h"
#include "model/PropertyTable.h"

namespace vx {
namespace {

// Usable width or height below this falls back to the printer margins.
constexpr int64_t kMinUsableExtent = 142;

/// An image copy takes its source's description and shares its working bitmap.
void ShareImageData(CLayoutObj& copy, const CLayoutObj& source) {
    // Does nothing unless both objects are image items; any other pair is left as CopyFrom made
    // it.
    auto* image = dynamic_cast<CImageObj*>(&copy);
    const auto* from = dynamic_cast<const CImageObj*>(&source);
    if (image && from) image->DuplicateImageData(*from);
}

}  // namespace

CLayoutSetting::CLayoutSetting(bool newId) : CObjNode(newId) {}

// Items are linked by raw next pointers, so they must be deleted here explicitly.
CLayoutSetting::~CLayoutSetting() { FreeChildren(); }

template <ValueType Type, LayoutPropertyRule Rule, auto Getter, auto Setter>
PropertyEntry<CLayoutSetting> CLayoutSetting::Entry(std::string_view name) {
    using C = CLayoutSetting;
    // Margin entries bypass PropertyField: reading normalises and stores the margins, writing
    // stores them raw, and copying takes the source's normalised margins.
    if constexpr (Rule == LayoutPropertyRule::Margin) {
        static_assert(Type == ValueType::Rect);
        return {name, Type, [](C& r) { return PropertyValue(r.GetLayoutAreaMargin()); },
                [](C& r, const PropertyValue& v) { r.SetLayoutAreaMgn(std::get<LayoutRect>(v)); },
                [](C& target, const C& source) { target.SetLayoutAreaMgn(source.NormalizedLayoutAreaMargin()); }};
    } else {
        // Local properties get UnlessLocal, so a local-keeping copy skips them; every other rule
        // is copied always.
        auto e = PropertyField<Type, Getter, Setter>(
            name, Rule == LayoutPropertyRule::Local ? PropertyCopy::UnlessLocal : PropertyCopy::Always);
        // Cleared only for Unlisted, so Access still answers the name while InitPropertyNames
        // leaves it out.
        e.member = Rule != LayoutPropertyRule::Unlisted;
        return e;
    }
}

const PropertyTable<CLayoutSetting>& CLayoutSetting::Properties() {
    using C = CLayoutSetting;
#define VX_LAYOUT_ENTRY(Type, Name, Default, Rule) \
    Entry<ValueType::Type, LayoutPropertyRule::Rule, &C::Get##Name, &C::Set##Name>("m" #Name),
#define VX_LAYOUT_COUNT_ENTRY(Name) PropertyReadOnly<ValueType::Long, &C::Get##Name>("m" #Name),
    // Built once, on the first call, as a function-local static; each PROP becomes an Entry and
    // each COUNT a read-only Long, in macro order.
    static const PropertyTable<CLayoutSetting> table({
        VX_LAYOUT_SETTING_PROPERTIES(VX_LAYOUT_ENTRY, VX_LAYOUT_COUNT_ENTRY)
    });
#undef VX_LAYOUT_ENTRY
#undef VX_LAYOUT_COUNT_ENTRY
    return table;
}

bool CLayoutSetting::Access(std::string_view name, bool write, PropertyValue& value) {
    // The layout's own table is tried first, and the base class answers only names the table
    // lacks.
    return Properties().Access(*this, name, write, value) || CObjNode::Access(name, write, value);
}

std::vector<CPropertyMember> CLayoutSetting::InitPropertyNames() {
    return MembersThenBase<CObjNode>(*this, Properties());
}

// Counted by walking the whole list on every read, so the value is never stale.
int32_t CLayoutSetting::GetSelected() const {
    int32_t n = 0;
    for (const CLayoutObj* p = mItems; p; p = p->NextItem())
        if (p->GetKind() == kKindImage && p->GetSelected()) ++n;
    return n;
}

int32_t CLayoutSetting::GetOther() const {
    int32_t n = 0;
    for (const CLayoutObj* p = mItems; p; p = p->NextItem())
        if (p->GetKind() != kKindImage && p->GetSelected()) ++n;
    return n;
}

// Each edge is first raised to the printer margin. Example: paper.x 400 with left and right raised
// to 150 leaves a width of 100, below 142, so the printer margins are returned whole rather than
// edge by edge.
LayoutRect CLayoutSetting::NormalizedLayoutAreaMargin() const {
    LayoutRect m = mLayoutAreaMgn;
    m.left = std::max(m.left, mMargin.left);
    m.top = std::max(m.top, mMargin.top);
    m.right = std::max(m.right, mMargin.right);
    m.bottom = std::max(m.bottom, mMargin.bottom);
    // Computed in 64 bits so that paper size minus two margins cannot overflow.
    const int64_t width = int64_t(mPaper.x) - m.right - m.left;
    int64_t height = int64_t(mPaper.y) - m.bottom - m.top;
    if (mHeaderShow) height -= mHeaderOffset;
    if (mFooterShow) height -= mFooterOffset;
    return width >= kMinUsableExtent && height >= kMinUsableExtent ? m : mMargin;
}

LayoutRect CLayoutSetting::GetLayoutAreaMargin() {
    // Reading the property therefore also rewrites the stored margins with their normalised form.
    mLayoutAreaMgn = NormalizedLayoutAreaMargin();
    return mLayoutAreaMgn;
}

void CLayoutSetting::SetBaseImage(std::unique_ptr<CImageObj> image) {
    // The owner is set before ownership moves in; the previous prototype is deleted by the
    // assignment.
    if (image) image->SetOwner(this);
    mBaseImage = std::move(image);
}

void CLayoutSetting::SetStampImage(std::unique_ptr<CImageObj> image) {
    if (image) image->SetOwner(this);
    mStampImage = std::move(image);
}

ViewStateBlock& CLayoutSetting::RenewViewState() {
    // The new block is complete before it replaces the old one, which is then freed; earlier
    // references to the block no longer hold.
    auto block = std::make_unique<ViewStateBlock>();
    block->owner = this;
    mViewState = std::move(block);
    return *mViewState;
}

void CLayoutSetting::DeleteItems() {
    mCurrentItem = nullptr;
    // Last to first, as always, but the list is turned round once first: removing the
    // last item by walking to it each time made freeing a large layout quadratic.
    CLayoutObj* reversed = nullptr;
    while (CLayoutObj* p = mItems) {
        mItems = p->NextItem();
        p->SetNext(reversed);
        reversed = p;
    }
    // Index 0 of the reversed list is the original last item; the loop ends when RemoveObjectAt
    // reports that nothing was removed.
    while (RemoveObjectAt(&reversed, 0)) {
    }
}

void CLayoutSetting::FreeChildren() {
    mViewState.reset();
    mBaseImage.reset();
    mStampImage.reset();
    DeleteItems();
}

void CLayoutSetting::CopyFrom(const CLayoutSetting& source, bool copyLink, bool freeFirst, bool keepLocal) {
    // The copies that can throw come first, so that a failure leaves the target whole.
    LayoutTexts texts = source.mTexts;
    FontSpec font = source.mHeaderFooterFont;
    if (keepLocal) {
        // Moving out of mTexts is harmless because mTexts is replaced wholesale below.
        texts.localText = std::move(mTexts.localText);
        texts.printerProfile = std::move(mTexts.printerProfile);
        texts.monitorProfile = std::move(mTexts.monitorProfile);
    }
    CObjNode::CopyFrom(source, copyLink);
    if (freeFirst) FreeChildren();
    mTexts = std::move(texts);
    mHeaderFooterFont = std::move(font);
    // These values have no property names, so the table below does not copy them.
    mPaperColor = source.mPaperColor;
    mCutLine = source.mCutLine;
    // With keepLocal, entries copied UnlessLocal keep the target's values.
    Properties().CopyAll(*this, source, keepLocal);
}

void CLayoutSetting::CopyFrom(const CObjNode& source, bool copyLink) {
    CopyFrom(CopySourceAs<CLayoutSetting>(source), copyLink, false, false);
}

std::unique_ptr<CLayoutObj> CLayoutSetting::CopyChild(const CLayoutObj& source, bool keepIds,
                                                      const ItemFactory& factory) {
    std::unique_ptr<CLayoutObj> copy = factory.Create(source.GetKind(), source.GetName());
    // A wrong kind would break the callers' casts, so it throws before anything is linked.
    if (!copy || copy->GetKind() != source.GetKind())
        throw std::logic_error("item factory made no item of the asked kind");
    copy->CopyFrom(source, false);
    copy->SetOwner(this);
    if (keepIds) copy->SetObjectId(source.GetObjectId());
    return copy;
}

std::unique_ptr<CImageObj> CLayoutSetting::CopyPrototype(const CImageObj* source, bool keepIds,
                                                         const ItemFactory& factory) {
    if (!source) return nullptr;
    std::unique_ptr<CLayoutObj> copy = CopyChild(*source, keepIds, factory);
    auto* image = dynamic_cast<CImageObj*>(copy.get());
    if (!image) throw std::logic_error("item factory made no image item");
    // Released only after the cast succeeded; on a throw, copy still deletes the item.
    copy.release();
    return std::unique_ptr<CImageObj>(image);
}

void CLayoutSetting::CopyDeep(const CLayoutSetting& source, bool withItems, bool keepIds,
                              bool withImageData, const ItemFactory& factory) {
    if (&source == this) return;
    // Everything new is built aside; the target changes only once nothing can fail.
    std::unique_ptr<ViewStateBlock> newBlock;
    // A block is made only when source has one and this layout lacks one; an existing block is
    // overwritten below.
    if (source.mViewState && !mViewState) newBlock = std::make_unique<ViewStateBlock>();
    std::unique_ptr<CImageObj> base = CopyPrototype(source.mBaseImage.get(), keepIds, factory);
    std::vector<std::unique_ptr<CLayoutObj>> items;
    CLayoutObj* current = nullptr;
    if (withItems) {
        // Reserving here means a bad_alloc is thrown before the target is touched.
        items.reserve(size_t(CountObjects(&source.mItems)));
        for (const CLayoutObj* p = source.mItems; p; p = p->NextItem()) {
            items.push_back(CopyChild(*p, keepIds, factory));
            if (withImageData) ShareImageData(*items.back(), *p);
            // The pointer to source's current item is translated to its copy; it stays null when
            // withItems is false.
            if (p == source.mCurrentItem) current = items.back().get();
        }
    }
    std::unique_ptr<CImageObj> stamp = CopyPrototype(source.mStampImage.get(), keepIds, factory);
    if (withImageData && stamp) ShareImageData(*stamp, *source.mStampImage);

    // From this point nothing allocates: the children built above are only moved in.
    CopyFrom(source, false, false, true);
    if (newBlock) mViewState = std::move(newBlock);
    if (source.mViewState) {
        *mViewState = *source.mViewState;
        mViewState->owner = this;
    }
    mBaseImage = std::move(base);
    mStampImage = std::move(stamp);
    // DeleteItems clears mCurrentItem, so the translated current item is set only after the new
    // list is linked.
    DeleteItems();
    CLayoutObj* last = nullptr;
    for (std::unique_ptr<CLayoutObj>& item : items) {
        CLayoutObj* p = item.release();
        (last ? last->SetNext(p) : void(mItems = p));
        last = p;
    }
    mCurrentItem = current;
}

void CLayoutSetting::SyncFrom(const CLayoutSetting& source) {
    if (&source == this) return;
    std::unique_ptr<ViewStateBlock> newBlock;
    if (source.mViewState && !mViewState) newBlock = std::make_unique<ViewStateBlock>();
    std::unique_ptr<CImageObj> newBase;
    // Made directly, not through the factory, so it is always a plain CImageObj.
    if (source.mBaseImage && !mBaseImage) newBase = std::make_unique<CImageObj>(false, "BaseImage");

    CopyFrom(source, false, false, true);
    if (newBlock) mViewState = std::move(newBlock);
    if (source.mViewState) {
        *mViewState = *source.mViewState;
        mViewState->owner = this;
    }
    if (newBase) mBaseImage = std::move(newBase);
    // An item copy takes its source's owner; the copies here stay this layout's.
    const auto copyInto = [this](CLayoutObj& target, const CLayoutObj& from) {
        target.CopyFrom(from, false);
        target.SetOwner(this);
    };
    if (source.mBaseImage) copyInto(*mBaseImage, *source.mBaseImage);

    if (source.mItems) {
        std::unordered_map<uint32_t, CLayoutObj*> targetById;
        // With duplicate ids, emplace keeps the first target item of each id.
        for (CLayoutObj* p = mItems; p; p = p->NextItem()) targetById.emplace(p->GetObjectId(), p);
        std::unordered_set<uint32_t> sourceIds;
        int sourceCount = 0;
        for (const CLayoutObj* p = source.mItems; p; p = p->NextItem(), ++sourceCount) {
            sourceIds.insert(p->GetObjectId());
            auto it = targetById.find(p->GetObjectId());
            // An item whose id matches but whose kind differs is left unchanged.
            if (it != targetById.end() && it->second->GetKind() == p->GetKind()) copyInto(*it->second, *p);
        }
        // Items the snapshot lacks go, from the snapshot's item count on; after each
        // deletion the whole list is examined again.
        int index = sourceCount;
        // Example: target ids a b c x y and source ids a b c. The scan starts at 3, deletes x and
        // restarts at 0; it passes a b c, deletes y, restarts, then stops at 3 because there is no
        // item there.
        while (CLayoutObj* p = GetObjectAt(&mItems, index)) {
            if (sourceIds.contains(p->GetObjectId())) {
                ++index;
                continue;
            }
            if (p == mCurrentItem) mCurrentItem = nullptr;
            RemoveObjectAt(&mItems, index);
            index = 0;
        }
    }
    // A missing StampImage is not created; it is copied only when both layouts have one.
    if (source.mStampImage && mStampImage) copyInto(*mStampImage, *source.mStampImage);
}

}  // namespace vx
