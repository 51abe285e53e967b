#pragma once

enum EKeyEvent { KeyPressed = 0, KeyRepeated = 1, KeyReleased = 2 };

enum EMouseButtonEvent { ButtonPressed = 0, ButtonReleased = 1 };

// Receives keyboard, cursor and mouse-button events of one window.
class IInputListener {
public:
    virtual ~IInputListener() = default;

    virtual void onKeyEvent(EKeyEvent type, int key) = 0;
    virtual void onCursorPosition(int x, int y) = 0;
    virtual void onMouseButtonEvent(EMouseButtonEvent type, int button) = 0;
    // Vertical wheel motion: positive away from the user, one per notch on a common wheel.
    virtual void onScroll(double offset) = 0;
};
