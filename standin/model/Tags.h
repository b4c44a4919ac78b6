#pragma once
// Property tags the directory speaks: high 16 bits the property, low 16 bits
// the value type. Kept in one place; the fixture reader and the objects use
// these names.
#include <cstdint>

namespace standin::tag {

inline constexpr uint32_t kAlias = 0x3A000008;
inline constexpr uint32_t kDisplayName = 0x30010008;
inline constexpr uint32_t kFirstName = 0x3A060008;
inline constexpr uint32_t kLastName = 0x3A110008;
inline constexpr uint32_t kExtension = 0x70030008;
inline constexpr uint32_t kInExtensionRanges = 0x702C000B;
inline constexpr uint32_t kHomeServer = 0x63000008;
inline constexpr uint32_t kHomeServerId = 0x71D30003;
inline constexpr uint32_t kCosDisplayName = 0x70240008;
inline constexpr uint32_t kSubscriberKind = 0x61810002;
inline constexpr uint32_t kSwitchNumber = 0x61840003;
inline constexpr uint32_t kListingRestriction = 0x616B000B;
inline constexpr uint32_t kObjectId = 0x0FFF2011;
inline constexpr uint32_t kCosId = 0x61482011;
inline constexpr uint32_t kObjectType = 0x0FFE0003;
inline constexpr uint32_t kLampDialString = 0x62530008;
inline constexpr uint32_t kLampRequestState = 0x62580003;
inline constexpr uint32_t kLampFlag = 0x6254000B;

// Value types (the tag's low 16 bits).
inline constexpr uint32_t kTypeInt16 = 0x0002;
inline constexpr uint32_t kTypeInt32 = 0x0003;
inline constexpr uint32_t kTypeText = 0x0008;
inline constexpr uint32_t kTypeBool = 0x000B;
inline constexpr uint32_t kTypeBytes = 0x2011;

inline constexpr uint32_t TypeOf(uint32_t tag) {
    return tag & 0xFFFF;
}

// Object type numbers (tag 0x0FFE0003) the model gives by default.
inline constexpr int32_t kTypeLocalServer = 1;
inline constexpr int32_t kTypeCallHandler = 3;
inline constexpr int32_t kTypeClassOfService = 5;
inline constexpr int32_t kTypeDistributionList = 8;
inline constexpr int32_t kTypeSubscriber = 9;

}  // namespace standin::tag
