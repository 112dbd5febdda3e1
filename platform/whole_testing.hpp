// Test access to how whole outputs get their names.
#pragma once

namespace plat::detail {

// ONLY: files without a name get theirs through /proc from now on, as on a
// kernel that does not let a descriptor be linked; false: as the kernel
// allows.
void name_through_proc(bool only);

}  // namespace plat::detail
