#include "win/velmora_form.h"

#include <commctrl.h>
#include <shellapi.h>  // after windows.h, which it needs

#include <stdexcept>

#include "win/wide_text.h"
#include "win/window_run.h"

namespace velmora::win {
namespace {

using form::ControlId;
using form::ControlKind;

constexpr wchar_t kFormClass[] = L"VelmoraForm";
constexpr wchar_t kPanelClass[] = L"VelmoraPanel";
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The panel holds the operating controls, which the dialog manager takes Tab through.
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// The panel passes its controls' notifications on to the form, which handles every control's.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM w_param, LPARAM l_param) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      return SendMessageW(GetParent(panel), message, w_param, l_param);
    default:
      return DefWindowProcW(panel, message, w_param, l_param);
  }
}

void RegisterClasses(WNDPROC form_proc) {
  static const bool registered = [form_proc] {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = form_proc;
    form.hInstance = Instance();
    form.hIcon = static_cast<HICON>(
        LoadImageW(Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    form.hIconSm = static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = kFormClass;
    WNDCLASSEXW panel = form;
    panel.lpfnWndProc = PanelProc;
    panel.hIcon = panel.hIconSm = nullptr;
    panel.lpszClassName = kPanelClass;
    return RegisterClassExW(&form) != 0 && RegisterClassExW(&panel) != 0;
  }();
  if (!registered) throw std::runtime_error("the window's classes cannot be registered");
}

struct WindowClass {
  const wchar_t* name;
  DWORD style;
  DWORD ex_style;
};
constexpr DWORD kStartButtonStyle = BS_DEFPUSHBUTTON | WS_DISABLED;  // until the action is enabled

WindowClass ClassOf(const form::ControlRow& control) {
  switch (control.kind) {
    case ControlKind::kTStatusBar:
      return {STATUSCLASSNAMEW, CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0};
    case ControlKind::kTProgressBar:
      return {PROGRESS_CLASSW, PBS_SMOOTH, 0};
    case ControlKind::kTPanel:
      return {kPanelClass, 0, WS_EX_CONTROLPARENT};
    case ControlKind::kTLabel:
      // Without SS_LEFTNOWORDWRAP a short label wraps at 144 dpi.
      return {WC_STATICW, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case ControlKind::kTEdit:
      return {WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::kTButton:
      return {
          WC_BUTTONW,
          WS_TABSTOP | BS_NOTIFY |
              (control.id == ControlId::kStartButton ? kStartButtonStyle : DWORD{BS_PUSHBUTTON}),
          0};
    case ControlKind::kTGroupBox:
      return {WC_BUTTONW, BS_GROUPBOX, 0};
    case ControlKind::kTCheckBox:
      return {WC_BUTTONW, WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOTIFY, 0};
    case ControlKind::kTStatusPanel:
    case ControlKind::kTForm:
      break;
  }
  return {nullptr, 0, 0};
}

// The window that holds a control: a group box is a frame drawn on the panel, which holds the
// options too.
ControlId HolderOf(const form::ControlRow& control) {
  return control.parent == ControlId::kGroupBox1 ? form::Control(control.parent).parent
                                                 : control.parent;
}

bool IsPushButton(ControlId id) {
  return id != ControlId::kNone && form::Control(id).kind == ControlKind::kTButton;
}

}  // namespace

TVelmoraForm::TVelmoraForm(FileSystem& fs) : model_(*this, host_text_, fs) {
  RegisterClasses(FormProc);
  window_ =
      CreateWindowExW(kFormExStyle, kFormClass, L"", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      form::kClientWidth, form::kClientHeight, nullptr, nullptr, Instance(), this);
  if (window_ == nullptr) throw std::runtime_error("the window cannot be made");
  controls_[static_cast<int>(ControlId::kVelmoraForm)] = window_;
  wchar_t decimal[8] = L".";
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal, std::size(decimal));
  SetWindowTextW(window_, Wide(form::WindowCaption(Utf8(decimal))).c_str());
  BuildControls();
  Layout(static_cast<int>(GetDpiForWindow(window_)));
  DragAcceptFiles(window_, TRUE);
}

TVelmoraForm::~TVelmoraForm() {
  if (IsWindow(window_)) DestroyWindow(window_);
}

// The table's rows in tab order, each group box followed at once by what it frames, so that the
// holder's children come in tab order too.
void TVelmoraForm::BuildControls() {
  auto build = [this](auto& build_children, ControlId parent) -> void {
    for (const form::ControlRow& control : form::Controls()) {
      if (control.parent != parent) continue;
      WindowClass window_class = ClassOf(control);
      if (window_class.name != nullptr) {
        HWND control_window = CreateWindowExW(
            window_class.ex_style, window_class.name, Wide(control.caption).c_str(),
            WS_CHILD | WS_VISIBLE | window_class.style, 0, 0, 0, 0,
            controls_[static_cast<int>(HolderOf(control))],
            reinterpret_cast<HMENU>(
                static_cast<INT_PTR>(kFirstControlId + static_cast<int>(control.id))),
            Instance(), nullptr);
        if (control_window == nullptr) throw std::runtime_error("a control cannot be made");
        controls_[static_cast<int>(control.id)] = control_window;
      }
      build_children(build_children, control.id);
    }
  };
  build(build, ControlId::kVelmoraForm);
  SendMessageW(ControlHandle(ControlId::kProgressBar), PBM_SETRANGE32, 0, 100);
}

// Places, sizes and fonts at dpi: the places at 96 dpi scaled, each relative to its parent in the
// table, the options to the group box that frames them.
void TVelmoraForm::Layout(int dpi) {
  dpi_ = dpi;
  // The fonts the controls have now go once the controls have the new ones.
  std::array<GothicFont, form::kFontRoleCount> fonts;
  for (int role = 0; role < form::kFontRoleCount; ++role) {
    fonts[role] = GothicFont(form::Font(static_cast<form::FontRole>(role)), dpi);
  }

  // The frame as the window has it now, at its dpi (which WM_DPICHANGED has already given it).
  RECT window, client;
  GetWindowRect(window_, &window);
  GetClientRect(window_, &client);
  SetWindowPos(window_, nullptr, 0, 0,
               form::Scale(form::kClientWidth, dpi) + (window.right - window.left) - client.right,
               form::Scale(form::kClientHeight, dpi) + (window.bottom - window.top) - client.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  for (const form::ControlRow& control : form::Controls()) {
    HWND control_window = ControlHandle(control.id);
    if (control.id == ControlId::kVelmoraForm || control_window == nullptr) continue;
    form::Rect place = form::Scale(control.place, dpi);
    if (HolderOf(control) != control.parent) {
      form::Rect frame_place = form::Scale(form::Control(control.parent).place, dpi);
      place.left += frame_place.left;
      place.top += frame_place.top;
    }
    SetWindowPos(control_window, nullptr, place.left, place.top, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    HFONT font = fonts[static_cast<int>(control.font)].handle();
    SendMessageW(control_window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  int parts[] = {form::Scale(form::kPanel0Width, dpi), -1};
  SendMessageW(ControlHandle(ControlId::kStatusBar1), SB_SETPARTS, std::size(parts),
               reinterpret_cast<LPARAM>(parts));
  fonts_.swap(fonts);
}

void TVelmoraForm::Show(int show_command) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT window;
  GetWindowRect(window_, &window);
  const RECT& work = monitor.rcWork;
  int width = window.right - window.left, height = window.bottom - window.top;
  SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
  Focus(form::TabOrder().front());
}

void TVelmoraForm::OpenFiles(const std::vector<std::wstring>& paths) {
  std::vector<std::string> full_paths;
  for (const std::wstring& path : paths) {
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    full_paths.push_back(Utf8(full));
  }
  model_.FilesDropped(full_paths);
}

// Only a drop of exactly one item counts; the model decides, the handle goes back in any case.
void TVelmoraForm::DropFiles(HDROP drop) {
  std::vector<std::string> paths;
  UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT k = 0; k < count; ++k) {
    std::wstring name(DragQueryFileW(drop, k, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, k, name.data(), static_cast<UINT>(name.size())));
    paths.push_back(Utf8(name));
  }
  DragFinish(drop);
  model_.FilesDropped(paths);
}

void TVelmoraForm::RunMessageLoop() {
  while (HandleMessagesThenIdle()) WaitMessage();
}

bool TVelmoraForm::HandleMessagesThenIdle() {
  HandlePendingMessages();
  if (!IsWindow(window_)) return false;
  if (IsWindowVisible(window_)) model_.ExeCvActionUpdate();
  return true;
}

void TVelmoraForm::HandlePendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Dispatch(message);
}

void TVelmoraForm::Dispatch(MSG& message) {
  if (IsWindow(window_) && IsDialogMessageW(window_, &message)) {
    // The dialog manager moves the default look to a push button that takes the focus, and off
    // every button when another control takes it; the start button gets it back then.
    if (message.message == WM_KEYDOWN) ShowDefaultButton(FocusedControl());
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void TVelmoraForm::HandleMessagesUntil(HANDLE done) {
  while (WaitForSingleObject(done, 0) != WAIT_OBJECT_0) {
    HandlePendingMessages();
    MsgWaitForMultipleObjectsEx(1, &done, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// The button Enter presses looks like it: the model's choice for the control with the focus.
void TVelmoraForm::ShowDefaultButton(ControlId focused) {
  ControlId target = form::FormModel::EnterTarget(focused);
  for (const form::ControlRow& control : form::Controls()) {
    if (!IsPushButton(control.id)) continue;
    HWND button = ControlHandle(control.id);
    DWORD style = static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE));
    DWORD type = control.id == target ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((style & BS_TYPEMASK) != type) {
      SendMessageW(button, BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | type, TRUE);
    }
  }
}

void TVelmoraForm::Command(int id, int notification) {
  auto control = static_cast<ControlId>(id - kFirstControlId);
  if (id < kFirstControlId || control >= ControlId::kNone) return;
  if (notification == BN_SETFOCUS || notification == EN_SETFOCUS) {
    ShowDefaultButton(control);
  } else if (notification == BN_CLICKED) {
    switch (control) {
      case ControlId::kRefSrcBtn:
        model_.RefSrcBtnClick();
        break;
      case ControlId::kAllChkButton:
        model_.AllChkButtonClick();
        break;
      case ControlId::kStartButton:
        model_.ExeCvActionExecute();
        break;
      default:
        break;
    }
  }
}

LRESULT CALLBACK TVelmoraForm::FormProc(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(l_param);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* form = reinterpret_cast<TVelmoraForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  if (form == nullptr || form->window_ != window) {
    return DefWindowProcW(window, message, w_param, l_param);
  }
  return form->WindowProcedure(message, w_param, l_param);
}

LRESULT TVelmoraForm::WindowProcedure(UINT message, WPARAM w_param, LPARAM l_param) {
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(w_param), HIWORD(w_param));
      return 0;
    case DM_GETDEFID:
      return MAKELRESULT(
          kFirstControlId + static_cast<int>(form::FormModel::EnterTarget(FocusedControl())),
          DC_HASDEFID);
    case WM_DROPFILES:
      DropFiles(reinterpret_cast<HDROP>(w_param));
      return 0;
    case kRunHostCall:
      return HandleRunHostCall(l_param);
    case WM_SETCURSOR:
      if (busy_cursor_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_ACTIVATE:
      // Back to the control that had the focus, as dialogs do, rather than to the window itself.
      if (LOWORD(w_param) == WA_INACTIVE) {
        ControlId focused = FocusedControl();
        if (focused != ControlId::kNone) focus_when_active_ = focused;
      } else if (panel_enabled_ && focus_when_active_ != ControlId::kNone) {
        Focus(focus_when_active_);
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      const RECT& suggested = *reinterpret_cast<const RECT*>(l_param);
      Layout(LOWORD(w_param));
      SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      if (model_.CloseQuery()) DestroyWindow(window_);
      return 0;
    case WM_QUERYENDSESSION:
      // Signing out or shutting down during a run waits, as closing the window does: Windows asks
      // the user, showing why, rather than end the run half way.
      if (model_.Executing()) {
        ShutdownBlockReasonCreate(window_, L"辞書を変換しています");
        return FALSE;
      }
      ShutdownBlockReasonDestroy(window_);
      return TRUE;
    default:
      break;
  }
  return DefWindowProcW(window_, message, w_param, l_param);
}

}  // namespace velmora::win
