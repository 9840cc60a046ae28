#pragma once
// Near misses: the known name an unknown one was most likely meant to be.
#include <span>
#include <string>
#include <string_view>

namespace disccheck {

// The candidate closest to `name` when ASCII letter case is ignored, if it is close
// enough to be a slip of the keyboard (a letter or two missing, extra, wrong or
// swapped, or British for American spelling); empty otherwise.
std::string NearMiss(std::string_view name, std::span<const std::string_view> candidates);

} // namespace disccheck
