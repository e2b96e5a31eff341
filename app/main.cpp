#include "runtime/core/Log.h"

int main() {
    rt::log().info("Brightmoss");
    return 0;
}
