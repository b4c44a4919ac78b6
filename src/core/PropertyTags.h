#pragma once
// Property tags of the server's directory: high 16 bits the property, low 16
// bits the value type (0x0002 16-bit, 0x0003 32-bit, 0x0008 text,
// 0x000B boolean, 0x2011 byte array).
#include <cstdint>

namespace fw::tag {

inline constexpr int32_t Alias = 0x3A000008;
inline constexpr int32_t DisplayName = 0x30010008;
inline constexpr int32_t FirstName = 0x3A060008;
inline constexpr int32_t LastName = 0x3A110008;
inline constexpr int32_t Extension = 0x70030008;          // call handler
inline constexpr int32_t TakesPartInRanges = 0x702C000B;  // call handler
inline constexpr int32_t HomeServer = 0x63000008;         // as shown
inline constexpr int32_t HomeServerId = 0x71D30003;       // compared as text
inline constexpr int32_t CosDisplayName = 0x70240008;
inline constexpr int32_t SubscriberKind = 0x61810002;
inline constexpr int32_t SwitchNumber = 0x61840003;
inline constexpr int32_t ListingRestriction = 0x616B000B;
inline constexpr int32_t ObjectId = 0x0FFF2011;
inline constexpr int32_t CosId = 0x61482011;
inline constexpr int32_t ObjectType = 0x0FFE0003;         // 9 = subscriber
inline constexpr int32_t LampDialString = 0x62530008;     // "x" = own extension
inline constexpr int32_t LampRequestState = 0x62580003;
inline constexpr int32_t LampFlag = 0x6254000B;

inline constexpr int32_t kObjectTypeSubscriber = 9;

}  // namespace fw::tag
