#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "model/PropertyValue.h"

namespace vx {

class CObjNode;

/// One named property of a record: owner, name and value type, as the record lists its
/// properties (InitPropertyNames). Its value is the owner's, read through the owner's
/// `Access` by name.
class CPropertyMember {
public:
    CPropertyMember(CObjNode& owner, std::string_view name, ValueType type);

    CObjNode& Owner() const { return *mOwner; }
    const std::string& Name() const { return mName; }
    ValueType Type() const { return mType; }
    /// The value; empty when the owner does not answer the name with this type.
    PropertyValue Get() const;

private:
    CObjNode* mOwner;
    std::string mName;
    ValueType mType;
};

}  // namespace vx
