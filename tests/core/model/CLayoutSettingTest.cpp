/*
 * Tests how CLayoutSetting derives its layout-area margin and how CopyFrom, CopyDeep and SyncFrom
 * move settings, prototypes, the view-state block and the item list between layouts. Describe
 * renders everything visible of a layout and its items as text, including addresses, ids and
 * owners. Comparing two such strings therefore proves that a call changed nothing and replaced no
 * object. Populated builds the standard source of four items with a block and both prototypes, and
 * SyncFixture pairs it with a deep-copied snapshot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "PropertyChecks.h"
#include "model/CCutLineObj.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/ObjectList.h"

namespace vx {
namespace {

// Prints whichever listed alternative the value holds; any other alternative gives empty text. A
// node pointer prints as an address, so the text tracks identity rather than contents.
std::string Text(const PropertyValue& v) {
    std::ostringstream s;
    if (auto* i = std::get_if<int16_t>(&v)) s << *i;
    if (auto* i = std::get_if<int32_t>(&v)) s << *i;
    if (auto* p = std::get_if<LayoutPoint>(&v)) s << p->x << ',' << p->y;
    if (auto* r = std::get_if<LayoutRect>(&v)) s << r->left << ',' << r->top << ',' << r->right << ',' << r->bottom;
    if (auto* n = std::get_if<CObjNode*>(&v)) s << *n;
    return s.str();
}

// Everything a user or a caller could see of a layout, as text.
std::string Describe(CLayoutSetting& layout) {
    std::ostringstream s;
    // Every named property with its value, as read through the property interface.
    for (const CPropertyMember& m : layout.InitPropertyNames()) s << m.Name() << '=' << Text(m.Get()) << ' ';
    const LayoutTexts& t = layout.Texts();
    s << '\n' << t.comment << '|' << t.localText << '|' << t.printerProfile << '|' << t.monitorProfile << '|'
      << t.rgbSourceProfile << '|' << t.headerText << '|' << layout.HeaderFooterFont().face << '|'
      << layout.GetPaperColor() << '|' << layout.CutLine().cornerLength << '|' << layout.GetInputResolution();
    // Pointers are printed, so replacing a prototype, the current item or the block changes the
    // text even when the new object is equal.
    s << "\nbase " << layout.GetBaseImage() << " stamp " << layout.GetStampImage() << " current "
      << layout.GetCurrentItem() << " block " << layout.GetViewState();
    if (const ViewStateBlock* b = layout.GetViewState())
        s << ' ' << b->owner << ' ' << b->zoomNumerator << '/' << b->zoomDenominator << ' ' << b->statusA << ' '
          << b->untitledNumber;
    // Each item contributes its address, kind, name, id, owner and properties, in list order.
    for (CLayoutObj* p = layout.GetFirstItem(); p; p = p->NextItem()) {
        s << "\n  " << p << ' ' << p->GetKind() << ' ' << p->GetName() << " id " << p->GetObjectId() << " owner "
          << p->GetOwner();
        for (const CPropertyMember& m : p->InitPropertyNames()) s << ' ' << m.Name() << '=' << Text(m.Get());
    }
    return s.str();
}

// A layout with a block, both prototypes and one item of each kind; the text is current.
struct Populated {
    CLayoutSetting layout{true};
    CLayoutObj* text = nullptr;

    Populated() {
        // RenewViewState makes the block and returns it; the next two lines reach the same block
        // through GetViewState.
        layout.RenewViewState().zoomNumerator = 3;
        layout.GetViewState()->zoomDenominator = 4;
        layout.GetViewState()->untitledNumber = 7;
        layout.SetBaseImage(std::make_unique<CImageObj>(true, "BaseImage"));
        layout.SetStampImage(std::make_unique<CImageObj>(true, "StampImage"));
        layout.SetPaper({4000, 5000});
        layout.Texts().comment = "Hochzeit";
        Add(std::make_unique<CCutLineObj>(true, "cut"), 10);
        Add(std::make_unique<CLineObj>(true, "line"), 20);
        Add(std::make_unique<CImageObj>(true, "StdImage"), 30);
        // text is the fourth item, index 3, which copies are later expected to make current.
        text = Add(std::make_unique<CTextObj>(true, "text"), 40);
        layout.SetCurrentItem(text);
    }
    // Sets the owner and position before appending, and keeps the raw pointer because AppendObject
    // takes over the unique_ptr.
    CLayoutObj* Add(std::unique_ptr<CLayoutObj> item, int y) {
        item->SetOwner(&layout);
        item->SetPositionD(5.5, y);
        CLayoutObj* raw = item.get();
        EXPECT_TRUE(AppendObject(layout.ItemListHead(), item));
        return raw;
    }
};

TEST(CLayoutSetting, LayoutAreaMarginRisesToThePrinterMarginsOrFallsBack) {
    struct Case {
        const char* what;
        LayoutPoint paper;
        LayoutRect layoutMargin, printerMargin;
        int16_t header, footer;
        int32_t headerShow, footerShow;
        LayoutRect expected;
    };
    for (const Case& c : {
             // Each edge takes the larger of the layout margin and the printer margin: left 0
             // rises to 50, top 60 stays.
             Case{"raised edge by edge", {3000, 4000}, {0, 60, 0, 40}, {50, 50, 50, 50}, 0, 0, 0, 0, {50, 60, 50, 50}},
             Case{"usable width 100", {300, 300}, {100, 100, 100, 100}, {10, 10, 10, 10}, 0, 0, 0, 0, {10, 10, 10, 10}},
             Case{"142 left is enough", {342, 342}, {100, 100, 100, 100}, {0, 0, 0, 0}, 0, 0, 0, 0, {100, 100, 100, 100}},
             Case{"offsets without header and footer", {1000, 1000}, {100, 100, 100, 100}, {}, 400, 300, 0, 0, {100, 100, 100, 100}},
             Case{"header shown", {1000, 1000}, {100, 100, 100, 100}, {}, 400, 300, 1, 0, {100, 100, 100, 100}},
             Case{"header and footer shown", {1000, 1000}, {100, 100, 100, 100}, {5, 5, 5, 5}, 400, 300, 1, 1, {5, 5, 5, 5}},
             Case{"fresh record", {0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, 0, {0, 0, 0, 0}},
         }) {
        SCOPED_TRACE(c.what);
        CLayoutSetting layout(false);
        layout.SetPaper(c.paper);
        layout.SetLayoutAreaMgn(c.layoutMargin);
        layout.SetMargin(c.printerMargin);
        layout.SetHeaderOffset(c.header);
        layout.SetFooterOffset(c.footer);
        layout.SetHeaderShow(c.headerShow);
        layout.SetFooterShow(c.footerShow);
        // The property read, the stored field and the computed margin must all agree.
        EXPECT_EQ(test::Read(layout, "mLayoutAreaMgn"), PropertyValue(c.expected));
        EXPECT_EQ(layout.GetLayoutAreaMgn(), c.expected);  // stored
        EXPECT_EQ(layout.GetLayoutAreaMargin(), c.expected);
    }
}

TEST(CLayoutSetting, CopyFromKeepsTheLocalSettingsOnlyWhenAsked) {
    for (bool keepLocal : {false, true}) {
        SCOPED_TRACE(keepLocal ? "keepLocal 1" : "keepLocal 0");
        CLayoutSetting source(true), target(true);
        source.Texts().localText = "source local";
        source.Texts().printerProfile = "source printer";
        source.Texts().monitorProfile = "source monitor";
        target.Texts().localText = "target local";
        target.Texts().printerProfile = "target printer";
        target.Texts().monitorProfile = "target monitor";
        struct Local { const char* name; PropertyValue source, target; };
        // Settings that keepLocal protects, each given different source and target values so the
        // outcome shows which side won.
        const Local locals[] = {
            {"mMarginShow", int32_t(1), int32_t(0)},     {"mLayoutMarginShow", int32_t(0), int32_t(1)},
            {"mUnit", int16_t(2), int16_t(1)},           {"mColorProfDisplay", int16_t(3), int16_t(4)},
            {"mColorMatchPrinter", int16_t(2), int16_t(1)}, {"mRecommend", int32_t(0), int32_t(1)},
        };
        for (const Local& l : locals) {
            PropertyValue s = l.source, t = l.target;
            // Access takes its value by reference, so copies are passed and the table stays
            // unchanged.
            source.Access(l.name, true, s);
            target.Access(l.name, true, t);
        }
        source.Texts().comment = "Kommentar";
        source.Texts().rgbSourceProfile = "sRGB";
        source.Texts().simulationProfile = "CMYK";
        source.SetPaperColor(0x00FFEEDD);
        source.HeaderFooterFont() = {"DejaVu Sans", 0x100, 50, 0x0000FF};
        source.CutLine().cornerLength = 720;
        source.SetDirty(1);
        source.SetPrinterT_RGB(77);
        source.SetPaper({1000, 1000});
        source.SetLayoutAreaMgn({0, 0, 0, 0});
        source.SetMargin({30, 30, 30, 30});
        source.SetInputResolution(90);
        Populated children;  // a target with children: CopyFrom leaves them unless freeFirst
        children.layout.CopyFrom(source, false, false, keepLocal);
        target.CopyFrom(source, false, false, keepLocal);

        for (const Local& l : locals) EXPECT_EQ(test::Read(target, l.name), keepLocal ? l.target : l.source) << l.name;
        EXPECT_EQ(target.Texts().localText, keepLocal ? "target local" : "source local");
        EXPECT_EQ(target.Texts().printerProfile, keepLocal ? "target printer" : "source printer");
        EXPECT_EQ(target.Texts().monitorProfile, keepLocal ? "target monitor" : "source monitor");
        EXPECT_EQ(target.Texts().comment, "Kommentar");
        EXPECT_EQ(target.Texts().rgbSourceProfile, "sRGB");
        EXPECT_EQ(target.Texts().simulationProfile, "CMYK");
        EXPECT_EQ(target.GetPaperColor(), 0x00FFEEDDu);
        EXPECT_EQ(target.HeaderFooterFont(), source.HeaderFooterFont());
        EXPECT_EQ(target.CutLine(), source.CutLine());
        EXPECT_EQ(target.GetDirty(), 1);
        EXPECT_EQ(target.GetPrinterT_RGB(), 77);
        // The source's zero layout margins rise to its printer margins of 30 on reading, and that
        // derived value is what arrives.
        EXPECT_EQ(target.GetLayoutAreaMgn(), (LayoutRect{30, 30, 30, 30}));  // as the source reads it
        EXPECT_EQ(target.GetInputResolution(), 360);
        // The copy keeps its own object id.
        EXPECT_EQ(target.GetObjectId() == source.GetObjectId(), false);
        // A target copied without freeFirst keeps its four items and its base prototype.
        EXPECT_EQ(CountObjects(children.layout.ItemListHead()), 4);
        EXPECT_NE(children.layout.GetBaseImage(), nullptr);
    }
}

TEST(CLayoutSetting, CopyFromWithFreeFirstFreesTheChildren) {
    Populated p;
    CLayoutSetting source(true);
    // The third argument, freeFirst, drops the items, current item, prototypes and block before
    // copying.
    p.layout.CopyFrom(source, false, true, true);
    EXPECT_EQ(p.layout.GetFirstItem(), nullptr);
    EXPECT_EQ(p.layout.GetCurrentItem(), nullptr);
    EXPECT_EQ(p.layout.GetBaseImage(), nullptr);
    EXPECT_EQ(p.layout.GetStampImage(), nullptr);
    EXPECT_EQ(p.layout.GetViewState(), nullptr);
}

// A copy through the base class is the layout's own copy, not the base's link alone.
TEST(CLayoutSetting, CopyFromThroughTheBaseCopiesTheSettings) {
    CLayoutSetting source(true);
    source.Texts().comment = "Kommentar";
    source.SetPaperColor(0x00FFEEDD);
    source.SetPaper({1000, 1000});
    Populated p;
    CObjNode& target = p.layout;
    // Called through the base reference, the copy still takes the layout's settings and leaves its
    // items in place.
    target.CopyFrom(source, false);
    EXPECT_EQ(p.layout.Texts().comment, "Kommentar");
    EXPECT_EQ(p.layout.GetPaperColor(), 0x00FFEEDDu);
    EXPECT_EQ(p.layout.GetPaper(), (LayoutPoint{1000, 1000}));
    EXPECT_EQ(CountObjects(p.layout.ItemListHead()), 4) << "children kept";
    CLineObj line(true, "line");
    // A source that is not a layout is refused with std::invalid_argument.
    EXPECT_THROW(target.CopyFrom(line, false), std::invalid_argument);
}

TEST(CLayoutSetting, CopyDeepCopiesEveryChildInOrder) {
    for (bool keepIds : {true, false}) {
        SCOPED_TRACE(keepIds ? "keepIds 1" : "keepIds 0");
        Populated source;
        CLayoutSetting target(true);
        // The target already has a block; CopyDeep must reuse it, with the source's values and
        // this layout as owner.
        ViewStateBlock& block = target.RenewViewState();
        target.CopyDeep(source.layout, true, keepIds, true);

        EXPECT_EQ(target.GetViewState(), &block);  // the same block, pointers stay valid
        EXPECT_EQ(block.owner, &target);
        EXPECT_EQ(block.zoomNumerator, 3);
        EXPECT_EQ(block.untitledNumber, 7);
        ASSERT_EQ(CountObjects(target.ItemListHead()), 4);
        int index = 0;
        for (CLayoutObj *s = source.layout.GetFirstItem(), *t = target.GetFirstItem(); s;
             s = s->NextItem(), t = t->NextItem(), ++index) {
            SCOPED_TRACE(index);
            EXPECT_NE(s, t);
            EXPECT_EQ(t->GetKind(), s->GetKind());
            EXPECT_EQ(t->GetName(), s->GetName());
            EXPECT_EQ(t->GetPosition(), s->GetPosition());
            // With keepIds off, each copy starts with id 0.
            EXPECT_EQ(t->GetObjectId(), keepIds ? s->GetObjectId() : 0u);
            EXPECT_EQ(t->GetOwner(), &target);
        }
        // The current item maps to the copy at the source's current index, 3, not to the source's
        // own item.
        EXPECT_EQ(target.GetCurrentItem(), GetObjectAt(target.ItemListHead(), 3));
        for (CImageObj* proto : {target.GetBaseImage(), target.GetStampImage()}) {
            ASSERT_NE(proto, nullptr);
            EXPECT_EQ(proto->GetOwner(), &target);
        }
        EXPECT_EQ(target.GetBaseImage()->GetName(), "BaseImage");
        // Prototype ids follow keepIds just as item ids do.
        EXPECT_EQ(target.GetStampImage()->GetObjectId(),
                  keepIds ? source.layout.GetStampImage()->GetObjectId() : 0u);
        EXPECT_EQ(target.Texts().comment, "Hochzeit");
    }
}

TEST(CLayoutSetting, CopyDeepOfACopyLeavesTheSourceAlone) {
    Populated source;
    const std::string before = Describe(source.layout);
    CLayoutSetting copy(true);
    copy.CopyDeep(source.layout, true, true, true);
    // Changes to the copy's item, block, texts and dirty flag, then freeing its children, must not
    // reach the source, so the deep copy shares none of them.
    GetObjectAt(copy.ItemListHead(), 1)->SetPositionD(999, 999);
    copy.GetViewState()->zoomNumerator = 16;
    copy.Texts().comment = "anders";
    copy.SetDirty(1);
    copy.FreeChildren();
    EXPECT_EQ(Describe(source.layout), before);

    // Copying or syncing a layout onto itself must leave even its addresses and ids unchanged, so
    // no item may be rebuilt.
    source.layout.CopyDeep(source.layout, true, false, true);
    source.layout.SyncFrom(source.layout);
    EXPECT_EQ(Describe(source.layout), before);
}

TEST(CLayoutSetting, CopyDeepWithoutItemsOrCurrentItem) {
    Populated source;
    source.layout.SetCurrentItem(nullptr);
    Populated target;
    target.layout.CopyDeep(source.layout, true, true, true);
    EXPECT_EQ(target.layout.GetCurrentItem(), nullptr);

    source.layout.SetCurrentItem(source.text);
    // With items not copied, the target's own items go and its current item is cleared.
    target.layout.CopyDeep(source.layout, false, true, true);
    EXPECT_EQ(target.layout.GetFirstItem(), nullptr);
    EXPECT_EQ(target.layout.GetCurrentItem(), nullptr);

    CLayoutSetting bare(true);
    target.layout.CopyDeep(bare, true, true, true);
    EXPECT_EQ(target.layout.GetBaseImage(), nullptr);
    EXPECT_EQ(target.layout.GetStampImage(), nullptr);
    EXPECT_NE(target.layout.GetViewState(), nullptr);  // the block serves the open view
}

// Fails with std::bad_alloc at the n-th item it is asked for.
struct FailingFactory : ItemFactory {
    explicit FailingFactory(int n) : left(n) {}
    // left drops on every call and the call throws when it was 0, so FailingFactory(0) fails at
    // the first item. It is mutable because Create is const.
    std::unique_ptr<CLayoutObj> Create(int16_t kind, std::string_view name) const override {
        if (left-- == 0) throw std::bad_alloc();
        return ItemFactory::Create(kind, name);
    }
    mutable int left;
};

TEST(CLayoutSetting, CopyDeepThatRunsOutOfMemoryLeavesTheTargetAsItWas) {
    Populated source;
    source.layout.SetDirty(1);
    CLayoutSetting small(true);
    // small has only a base prototype and no items, so it asks the factory for a single item.
    small.SetFree(1);
    small.SetBaseImage(std::make_unique<CImageObj>(true, "BaseImage"));
    for (CLayoutSetting* sourceLayout : {&source.layout, &small}) {
        // Six items are made from the populated layout: base, four items, stamp.
        for (int failAt = 0; failAt < 6; ++failAt) {
            SCOPED_TRACE(failAt);
            Populated target;
            target.layout.Texts().comment = "live";
            const std::string before = Describe(target.layout);
            FailingFactory factory(failAt);
            // Only failAt 0 can hit small's single request, so later rounds stop before copying.
            if (sourceLayout == &small && failAt > 0) break;
            // The target must read exactly as before the throw, addresses included, so nothing of
            // it may be replaced until every copy succeeds.
            EXPECT_THROW(target.layout.CopyDeep(*sourceLayout, true, true, true, factory), std::bad_alloc);
            EXPECT_EQ(Describe(target.layout), before);
        }
    }
}

// A live layout of items A B C D with ids, and a snapshot of it.
struct SyncFixture {
    Populated live;
    CLayoutSetting snapshot{true};
    // keepIds is on, so snapshot items carry the live items' ids, which SyncFrom matches on.
    SyncFixture() { snapshot.CopyDeep(live.layout, true, true, true); }
    std::string LiveNames() {
        std::string s;
        for (CLayoutObj* p = live.layout.GetFirstItem(); p; p = p->NextItem()) s += p->GetName() + " ";
        return s;
    }
};

TEST(CLayoutSetting, SyncFromCopiesItemsByIdWithoutMakingAny) {
    SyncFixture f;
    CLayoutObj* const line = GetObjectAt(f.live.layout.ItemListHead(), 1);
    GetObjectAt(f.snapshot.ItemListHead(), 1)->SetPositionD(77, 88);
    f.snapshot.SetDirty(1);
    f.snapshot.GetViewState()->statusA = 5;
    f.snapshot.GetBaseImage()->SetAngle(90);
    // An item whose id is not in the live layout; SyncFrom must not create it.
    auto extra = std::make_unique<CTextObj>(true, "new");
    ASSERT_TRUE(AppendObject(f.snapshot.ItemListHead(), extra));
    // The live base prototype is removed; the sync must bring one back from the snapshot.
    f.live.layout.SetBaseImage(nullptr);

    f.live.layout.SyncFrom(f.snapshot);
    EXPECT_EQ(f.LiveNames(), "cut line StdImage text ");
    // The same object stays at index 1: it is updated in place, not replaced.
    EXPECT_EQ(GetObjectAt(f.live.layout.ItemListHead(), 1), line);
    EXPECT_EQ(line->GetPosition(), (LayoutPoint{77, 88}));
    EXPECT_EQ(line->GetOwner(), &f.live.layout);
    EXPECT_EQ(f.live.layout.GetDirty(), 1);
    EXPECT_EQ(f.live.layout.GetViewState()->statusA, 5);
    EXPECT_EQ(f.live.layout.GetViewState()->owner, &f.live.layout);
    ASSERT_NE(f.live.layout.GetBaseImage(), nullptr);
    EXPECT_EQ(f.live.layout.GetBaseImage()->GetAngle(), 90);
    EXPECT_EQ(f.live.layout.GetBaseImage()->GetOwner(), &f.live.layout);
}

TEST(CLayoutSetting, SyncFromDeletesMissingItemsFromTheSnapshotCountOn) {
    struct Case { std::vector<int> removeFromSnapshot; const char* after; bool currentKept; };
    for (const Case& c : {
             // The last item goes; after that deletion the whole list is examined again,
             // so the missing second item goes too.
             Case{{3, 1}, "cut StdImage ", false},
             // Missing only below the snapshot's count: it stays.
             Case{{1}, "cut line StdImage text ", true},
             Case{{3}, "cut line StdImage ", false},
         }) {
        SyncFixture f;
        // Indices are removed in order, so {3, 1} takes text first and then line from the
        // shortened list.
        for (int index : c.removeFromSnapshot) RemoveObjectAt(f.snapshot.ItemListHead(), index);
        f.live.layout.SyncFrom(f.snapshot);
        EXPECT_EQ(f.LiveNames(), c.after);
        // The current item, text, survives only in the case where text stays.
        EXPECT_EQ(f.live.layout.GetCurrentItem(), c.currentKept ? f.live.text : nullptr);
    }
}

TEST(CLayoutSetting, SyncFromAnEmptySnapshotListChangesNoItem) {
    SyncFixture f;
    // The snapshot's list becomes empty; the live items must keep their own positions and the live
    // stamp prototype stays.
    f.snapshot.FreeChildren();
    f.live.layout.GetFirstItem()->SetPositionD(1, 2);
    f.live.layout.SyncFrom(f.snapshot);
    EXPECT_EQ(f.LiveNames(), "cut line StdImage text ");
    EXPECT_EQ(f.live.layout.GetFirstItem()->GetPosition(), (LayoutPoint{1, 2}));
    EXPECT_NE(f.live.layout.GetStampImage(), nullptr);
}

}  // namespace
}  // namespace vx
