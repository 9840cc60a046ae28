#pragma once
// The install run's message texts that several tests wait for.
namespace testing_support {

inline constexpr const char* kInstallSuccess = "Files extracted sucessfully";
inline constexpr const char* kArchiveNotFound = "Can't find file to extract.\rProcess stopped...";
inline constexpr const char* kVolumeOpenError = "Volume open error";
inline constexpr const char* kUnexpectedEnd = "Unexpected end of archive";

}  // namespace testing_support
