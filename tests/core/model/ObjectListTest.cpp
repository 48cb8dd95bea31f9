/*
 * Tests the singly linked list of CLayoutObj records reached through a head pointer: append,
 * insert by index or before an element, remove by index or by record, and count and look up by
 * index, kind and id. An insertion takes the caller's unique_ptr only on success and empties it; a
 * refused insertion leaves the record with the caller. Removal hands ownership back with the next
 * link cleared. TestList builds a list of one-letter text items, spells it back as a string, and
 * frees its items by removing them from the front.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/CCutLineObj.h"
#include "model/CImageObj.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/ObjectList.h"

namespace vx {
namespace {

// A list of items named by one letter each; owns what it holds.
struct TestList {
    CLayoutObj* head = nullptr;

    // Letters are appended in order, so "ABC" gives A, then B, then C.
    explicit TestList(std::string_view names = "") {
        for (char c : names) {
            auto item = Make(c);
            EXPECT_TRUE(AppendObject(&head, item));
        }
    }
    ~TestList() {
        // Removing index 0 until nothing comes back frees each record through the returned
        // unique_ptr.
        while (RemoveObjectAt(&head, 0)) {
        }
    }
    // With newId false, the record gets id 0, as FindObjectById(0) finding "A" in the last test
    // shows.
    static std::unique_ptr<CLayoutObj> Make(char name, bool newId = true) {
        return std::make_unique<CTextObj>(newId, std::string(1, name));
    }
    std::string Names() const {
        std::string s;
        for (const CLayoutObj* p = head; p; p = p->NextItem()) s += p->GetName();
        return s;
    }
};

TEST(ObjectList, InsertObjectAtTakesIndexesUpToTheLastAndOneInAListOfOne) {
    struct Case { const char* list; int index; bool ok; const char* after; };
    // Indexes from 0 to the last element insert before that element. One past the end is taken
    // only in a list of one ("A" at 1) or an empty list (at 0). So "ABC" at 3 is refused like -1,
    // and an empty list refuses 1.
    for (const Case& c : {Case{"", 0, true, "X"}, Case{"", 1, false, ""}, Case{"A", 0, true, "XA"},
                          Case{"A", 1, true, "AX"}, Case{"A", 2, false, "A"}, Case{"ABC", 0, true, "XABC"},
                          Case{"ABC", 1, true, "AXBC"}, Case{"ABC", 2, true, "ABXC"},
                          Case{"ABC", 3, false, "ABC"}, Case{"ABC", -1, false, "ABC"}}) {
        SCOPED_TRACE(std::string(c.list) + " at " + std::to_string(c.index));
        TestList list(c.list);
        auto x = TestList::Make('X');
        CLayoutObj* raw = x.get();
        // On success x is left empty because the list owns the record.
        EXPECT_EQ(InsertObjectAt(&list.head, x, c.index), c.ok);
        EXPECT_EQ(list.Names(), c.after);
        // A refused record stays the caller's, in no list.
        EXPECT_EQ(x.get(), c.ok ? nullptr : raw);
    }
}

TEST(ObjectList, RemovalsUnlinkAndClearTheLink) {
    struct Case { const char* list; int index; const char* removed; const char* after; };
    // Out-of-range indexes 3 and -1, and removal from an empty list, return null and leave the
    // list unchanged.
    for (const Case& c : {Case{"ABC", 0, "A", "BC"}, Case{"ABC", 1, "B", "AC"}, Case{"ABC", 2, "C", "AB"},
                          Case{"ABC", 3, "", "ABC"}, Case{"ABC", -1, "", "ABC"}, Case{"", 0, "", ""},
                          Case{"A", 0, "A", ""}}) {
        SCOPED_TRACE(std::string(c.list) + " at " + std::to_string(c.index));
        TestList list(c.list);
        std::unique_ptr<CLayoutObj> removed = RemoveObjectAt(&list.head, c.index);
        EXPECT_EQ(removed ? removed->GetName() : "", c.removed);
        if (removed) {
            // The next link is cleared, so the record can join another list on its own.
            EXPECT_EQ(removed->GetNext(), nullptr);
        }
        EXPECT_EQ(list.Names(), c.after);
    }
    TestList list("ABC");
    // Passing the current head removes that record and returns it unlinked.
    auto byId = RemoveObjectById(&list.head, list.head);
    EXPECT_EQ(byId->GetName(), "A");
    EXPECT_EQ(byId->GetNext(), nullptr);
    EXPECT_EQ(list.Names(), "BC");
}

TEST(ObjectList, LookupsCountAndFindByIndexKindAndId) {
    TestList list;
    std::unique_ptr<CLayoutObj> items[] = {std::make_unique<CImageObj>(true, "i"),
                                           std::make_unique<CCutLineObj>(true, "c"),
                                           std::make_unique<CTextObj>(true, "t"),
                                           std::make_unique<CLineObj>(true, "l"),
                                           std::make_unique<CImageObj>(true, "j")};
    const uint32_t textId = items[2]->GetObjectId();
    for (auto& item : items) ASSERT_TRUE(AppendObject(&list.head, item));

    EXPECT_EQ(CountObjects(&list.head), 5);
    // 0x51 is used only as the comment describes it.
    EXPECT_EQ(CountObjectsOfKind(&list.head, 0x51), 4);  // every kind but the cut line
    EXPECT_EQ(CountObjectsOfKind(&list.head, kKindImage), 2);
    EXPECT_EQ(GetObjectAt(&list.head, 0)->GetName(), "i");
    EXPECT_EQ(GetObjectAt(&list.head, 4)->GetName(), "j");
    EXPECT_EQ(GetObjectAt(&list.head, 5), nullptr);
    EXPECT_EQ(GetObjectAt(&list.head, -1), nullptr);
    // The index counts only records of the asked kind. Image index 1 is the second image, "j", and
    // index 2 of kind 0x51 is "l" because the cut line is skipped. Four records match 0x51, so
    // index 4 finds nothing.
    EXPECT_EQ(GetObjectOfKindAt(&list.head, 1, kKindImage)->GetName(), "j");
    EXPECT_EQ(GetObjectOfKindAt(&list.head, 2, 0x51)->GetName(), "l");
    EXPECT_EQ(GetObjectOfKindAt(&list.head, 4, 0x51), nullptr);
    EXPECT_EQ(FindObjectById(&list.head, textId)->GetName(), "t");
    // Records made with fresh ids do not answer to id 0.
    EXPECT_EQ(FindObjectById(&list.head, 0), nullptr);

    TestList empty;
    EXPECT_EQ(CountObjects(&empty.head), 0);
    EXPECT_EQ(GetObjectAt(&empty.head, 0), nullptr);
}

TEST(ObjectList, ANullHeadAddressDoesNothing) {
    auto x = TestList::Make('X');
    EXPECT_EQ(CountObjects(nullptr), 0);
    EXPECT_EQ(CountObjectsOfKind(nullptr, 0xFF), 0);
    EXPECT_EQ(GetObjectAt(nullptr, 0), nullptr);
    EXPECT_EQ(GetObjectOfKindAt(nullptr, 0, 0xFF), nullptr);
    EXPECT_EQ(FindObjectById(nullptr, x->GetObjectId()), nullptr);
    // With a null head address every call returns 0, null or false, and the refused insertions
    // leave x with the caller.
    EXPECT_FALSE(AppendObject(nullptr, x));
    EXPECT_FALSE(InsertObjectAt(nullptr, x, 0));
    EXPECT_FALSE(InsertObjectBefore(nullptr, nullptr, x));
    EXPECT_EQ(RemoveObjectAt(nullptr, 0), nullptr);
    EXPECT_EQ(RemoveObjectById(nullptr, x.get()), nullptr);
    EXPECT_NE(x, nullptr);
}

TEST(ObjectList, ARemovedHeadJoinsAnotherListAlone) {
    TestList first("ABC"), second("XY");
    // The removed head has no link to B or C, so appending it adds only A to the second list.
    std::unique_ptr<CLayoutObj> a = RemoveObjectAt(&first.head, 0);
    ASSERT_TRUE(AppendObject(&second.head, a));
    EXPECT_EQ(first.Names(), "BC");
    EXPECT_EQ(second.Names(), "XYA");
    std::unique_ptr<CLayoutObj> b = RemoveObjectById(&first.head, first.head);
    ASSERT_TRUE(InsertObjectAt(&second.head, b, 1));
    EXPECT_EQ(first.Names(), "C");
    EXPECT_EQ(second.Names(), "XBYA");
}

TEST(ObjectList, ARecordAlreadyInTheListIsRefused) {
    TestList list("ABC");
    for (int at : {0, 1, 2}) {
        // A second unique_ptr to a record the list already owns. Every insertion must refuse it,
        // and release() drops the alias without deleting, so the list frees the record only once.
        std::unique_ptr<CLayoutObj> alias(GetObjectAt(&list.head, at));
        EXPECT_FALSE(AppendObject(&list.head, alias));
        EXPECT_FALSE(InsertObjectAt(&list.head, alias, 0));
        EXPECT_FALSE(InsertObjectBefore(&list.head, list.head, alias));
        alias.release();
    }
    EXPECT_EQ(list.Names(), "ABC");
}

TEST(ObjectList, InsertObjectBeforeAnElementOrAtTheEnd) {
    TestList list("ABC"), other("Q");
    struct Case { char name; const CLayoutObj* before; const char* after; };
    const CLayoutObj* b = GetObjectAt(&list.head, 1);
    // The element before which to insert may be an element, the head, a record of another list or
    // null. The last two both append at the end, giving Z and then W.
    for (const Case& c : {Case{'X', b, "AXBC"}, Case{'Y', list.head, "YAXBC"},
                          Case{'Z', other.head, "YAXBCZ"}, Case{'W', nullptr, "YAXBCZW"}}) {
        auto item = TestList::Make(c.name);
        ASSERT_TRUE(InsertObjectBefore(&list.head, c.before, item));
        EXPECT_EQ(list.Names(), c.after);
    }
}

TEST(ObjectList, RemovingARecordWithIdZeroRemovesThatRecord) {
    TestList list;
    auto first = TestList::Make('A', false), second = TestList::Make('B', false);
    const CLayoutObj* b = second.get();
    ASSERT_TRUE(AppendObject(&list.head, first));
    ASSERT_TRUE(AppendObject(&list.head, second));
    // Both records have id 0, yet passing B removes B rather than the earlier id-0 record A.
    std::unique_ptr<CLayoutObj> removed = RemoveObjectById(&list.head, b);
    EXPECT_EQ(removed.get(), b);
    EXPECT_EQ(list.Names(), "A");
    // An id-0 record of another list matches nothing here.
    auto stranger = TestList::Make('S', false);
    // An id-0 record of another list removes nothing, while FindObjectById(0) still finds A.
    EXPECT_EQ(RemoveObjectById(&list.head, stranger.get()), nullptr);
    EXPECT_EQ(FindObjectById(&list.head, 0)->GetName(), "A");
}

}  // namespace
}  // namespace vx
