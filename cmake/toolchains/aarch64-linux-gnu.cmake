# The phones' processor: Debian's aarch64-linux-gnu cross compilers, with the arm64 libraries from
# the multiarch packages (scripts/setup arm64 installs both). Programs built here run on this
# machine under qemu-aarch64 through scripts/run-arm64, which ctest uses as the emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Headers and libraries from the arm64 side only; programs (javac, the tools) from this machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH /)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64 packages")

# The JDK whose jni.h and libjvm the library and the JNI test are built against.
set(VELORINE_TARGET_JAVA_HOME /usr/lib/jvm/java-17-openjdk-arm64)

get_filename_component(velorine_source_dir ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${velorine_source_dir}/scripts/run-arm64)
