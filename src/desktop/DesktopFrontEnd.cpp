#include "desktop/DesktopFrontEnd.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <thread>

#include "desktop/audio/DesktopAudio.h"
#include "desktop/audio/MixerBridge.h"
#include "desktop/input/InputBindings.h"
#include "desktop/input/InputMapper.h"
#include "desktop/render/WorldRenderer.h"
#include "desktop/ui/UiPass.h"
#include "desktop/window/DrawPass.h"
#include "desktop/window/FramePacer.h"
#include "desktop/window/Screenshot.h"
#include "desktop/window/Window.h"
#include "desktop/window/WindowEvents.h"
#include "platform/app/AppServices.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace rb {

namespace {

constexpr const char* kMainCameraTag = "MainCamera";

// What shows where the world draws nothing: the main camera's background, else the default
// camera's, so an empty scene still looks like sky.
Color SkyColour(const Scene& scene) {
  if (GameObject* object = scene.FindWithTag(kMainCameraTag))
    if (const Camera* camera = object->GetComponent<Camera>()) return camera->background;
  return Camera{}.background;
}

// The world renderer as the window's first layer.
class WorldPass : public DrawPass {
 public:
  ~WorldPass() override { renderer.Shutdown(); }
  void Draw(Scene& scene, int width, int height) override { renderer.Draw(scene, width, height); }
  WorldRenderer renderer;
};

double ClockSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace

DesktopFrontEnd* DesktopFrontEnd::Install(Engine& engine, const DesktopOptions& options,
                                          std::string& error) {
  // A touch would also come as a mouse click and a click as a touch: each device speaks
  // for itself, so nothing is seen twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.hidden = options.hidden;
  wo.allowOffscreen = options.allowOffscreen;
  WindowOpenResult opened = Window::Open(wo);
  if (!opened.window) {
    error = opened.message;
    return nullptr;
  }
  std::unique_ptr<DesktopFrontEnd> frontEnd(new DesktopFrontEnd(engine, std::move(opened.window)));
  if (options.drawWorld) {
    auto world = std::make_unique<WorldPass>();
    if (!world->renderer.Init(engine.log())) {
      error = "the world renderer cannot run on \"" + frontEnd->window().GlVersion() +
              "\" (the log says why)";
      return nullptr;
    }
    frontEnd->m_world = &world->renderer;
    frontEnd->AddPass(std::move(world));
  }
  if (options.drawInterface) {
    auto ui = std::make_unique<UiPass>(engine, frontEnd->window(), frontEnd->m_world);
    std::string why;
    if (!ui->Init(why)) {
      error = "the interface cannot be drawn: " + why;
      return nullptr;
    }
    frontEnd->m_ui = ui.get();
    frontEnd->AddPass(std::move(ui));
  }
  DesktopFrontEnd& installed = engine.Install(std::move(frontEnd));
  if (options.sound) InstallDesktopAudio(engine);
  engine.Replace<AppServices>(std::make_unique<SystemAppServices>(engine.log()));
  return &installed;
}

DesktopFrontEnd::DesktopFrontEnd(Engine& engine, std::unique_ptr<Window> window)
    : m_engine(engine), m_window(std::move(window)) {
  Window* w = m_window.get();
  m_events = std::make_unique<WindowEvents>(engine, [w] { w->SetFullscreen(!w->Fullscreen()); });
  m_events->SetFocused((SDL_GetWindowFlags(w->sdl()) & SDL_WINDOW_INPUT_FOCUS) != 0);
  m_mapper = std::make_unique<InputMapper>(InputBindings::LoadFor(engine));
  // Gamepads plugged in now arrive as device-added events in the first frame.
  m_gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!m_gamepads) engine.log().Warning(std::string("No gamepad support: ") + SDL_GetError());
}

DesktopFrontEnd::~DesktopFrontEnd() {
  // Passes hold GL objects: they go while the context still exists.
  m_passes.clear();
  m_mapper.reset();  // closes the controllers it opened
  if (m_gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (m_relativeMouse) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void DesktopFrontEnd::AddPass(std::unique_ptr<DrawPass> pass) {
  m_passes.push_back(std::move(pass));
}

void DesktopFrontEnd::BeginFrame(Scene&) {
  SDL_Event event;
  if (m_ui) m_ui->SetPointerLocked(m_relativeMouse);
  while (SDL_PollEvent(&event)) {
    m_events->Handle(event);
    // A press the interface takes (a button under the pointer, a finger on the joystick) is
    // not also the game's: the mapper never sees it. Releases always reach the mapper.
    if (m_ui && m_ui->HandleEvent(event)) continue;
    m_mapper->HandleEvent(event);
  }
  m_mapper->BeginFrame(m_engine.input());
  if (m_ui) m_ui->BeginFrame();
  if (MixerBridge* mixer = m_engine.Find<MixerBridge>()) mixer->SetPaused(m_events->AudioPaused());
}

void DesktopFrontEnd::Render(Scene& scene) {
  const Window::Size size = m_window->DrawableSize();
  glViewport(0, 0, size.width, size.height);
  if (!m_world) {
    // The world pass clears to the sky itself; without one the window still shows it.
    const Color sky = SkyColour(scene);
    glClearColor(sky.r, sky.g, sky.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  for (const auto& pass : m_passes) pass->Draw(scene, size.width, size.height);
}

void DesktopFrontEnd::Draw(Scene& scene) {
  // Nobody sees a minimised window; a catch-up frame is overdrawn by the turn's last one.
  if (!m_drawThisFrame || m_events->Minimised()) return;
  Render(scene);
  m_window->Swap();
  m_framesDrawn++;
}

void DesktopFrontEnd::EndFrame(Scene&) {
  m_events->EndFrame();
  ApplyCursorLock();
}

void DesktopFrontEnd::ApplyCursorLock() {
  // The free-look camera locks the pointer while the player looks around; SDL's relative
  // mode hides it and reports motion past the window's edges. Never while away.
  const bool want = m_engine.app().CursorLocked() && m_events->Focused() && !m_events->Minimised();
  if (want == m_relativeMouse) return;
  if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0 || !want) m_relativeMouse = want;
}

void DesktopFrontEnd::SetUnpaced() {
  m_window->SetVsync(false);
  m_drawThisFrame = true;
}

void DesktopFrontEnd::RunPaced() {
  FramePacer pacer;
  pacer.Restart(ClockSeconds());
  while (!m_engine.QuitRequested()) {
    const int due = pacer.FramesDue(ClockSeconds());
    if (due == 0) {
      // Sleep to the frame's time; with vsync the swap has done most of the waiting already.
      std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(pacer.NextDue()))));
      continue;
    }
    for (int i = 0; i < due && !m_engine.QuitRequested(); ++i) {
      m_drawThisFrame = i == due - 1;
      m_engine.Step();
    }
    m_drawThisFrame = true;
    m_framesDropped = pacer.DroppedFrames();
  }
}

std::vector<std::uint8_t> DesktopFrontEnd::Capture() {
  // The back buffer is gone once swapped, so the frame is drawn again to be read.
  Render(m_engine.scene());
  std::vector<std::uint8_t> pixels = m_window->ReadPixels();
  m_window->Swap();  // the player sees the frame that was read
  return pixels;
}

bool DesktopFrontEnd::WriteScreenshot(const std::filesystem::path& path, std::string& error) {
  const Window::Size size = m_window->DrawableSize();
  return WritePng(path, Capture(), size.width, size.height, error);
}

}  // namespace rb
