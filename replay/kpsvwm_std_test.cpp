#include "replay/replay_testing.hpp"
