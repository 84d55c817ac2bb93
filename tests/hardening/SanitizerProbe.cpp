// Does one thing the sanitizers must catch, chosen by its argument, so that a test can
// see them catch it with the settings every program of this build carries.

#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Kept where the optimiser cannot see through it.
volatile int seed = std::numeric_limits<int>::max();
int* volatile lost = nullptr;

int Leak() {
    lost = new int[16];
    lost = nullptr;
    return 0;
}

int Overflow() {
    const int big = seed;
    const int result = big + 1;
    std::printf("went on after the overflow: %d\n", result);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "leak") == 0) return Leak();
    if (argc == 2 && std::strcmp(argv[1], "overflow") == 0) return Overflow();
    std::fprintf(stderr, "usage: SanitizerProbe leak|overflow\n");
    return 2;
}
