// Application.cpp — keeps the single delegate pointer and the requested context attributes.
#include "engine/platform/Application.h"

#include "engine/platform/Log.h"

namespace engine {
namespace {

Application* g_instance = nullptr;  // not owned: whoever created the delegate deletes it
GLContextAttrs g_contextAttrs;

}  // namespace

Application::Application() {
    if (g_instance) log("Application", "a second application delegate replaces the first");
    g_instance = this;
}

Application::~Application() {
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_contextAttrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return g_contextAttrs; }

}  // namespace engine
