#include "replay/replay_testing.hpp"
#include <iostream>
TEST(Probe, Console) {
  auto o = rt::kpsvu({});
  std::cout << "[" << o.console << "] " << o.status << "\n";
  o = rt::kpsvu_on(rt::kps_page({"100 200 M 300 400 L", "1,,2 M", "foo"}));
  std::cout << "[" << o.console << "] " << o.status << "\n";
  for (auto& p : rec::plots()) std::cout << p << "\n";
}
