#include <cstdio>

int main() {
    std::puts("bumpfall: the engine core is not built yet");
    return 0;
}
