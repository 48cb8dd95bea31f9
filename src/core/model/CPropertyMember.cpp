/*
 * Reads a member's value by name through its owner's Access, returning empty when the answered
 * value's type differs.
 */
#include "model/CPropertyMember.h"

#include "model/CObjNode.h"

namespace vx {

CPropertyMember::CPropertyMember(CObjNode& owner, std::string_view name, ValueType type)
    : mOwner(&owner), mName(name), mType(type) {}

PropertyValue CPropertyMember::Get() const {
    PropertyValue v;
    mOwner->Access(mName, false, v);
    return HoldsType(v, mType) ? v : PropertyValue{};
}

}  // namespace vx
