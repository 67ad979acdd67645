#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::puts("usage: bumpfall-server [options]\n  --help  show this text");
        return 0;
    }
    std::fputs("bumpfall-server: no services yet; see --help\n", stderr);
    return 1;
}
