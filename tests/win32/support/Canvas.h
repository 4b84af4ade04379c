#pragma once
// A bitmap like the screen's, filled with one brush, that a control or a glyph is drawn into and
// read back from pixel by pixel.
#include <windows.h>

class TCanvas {
public:
    TCanvas(int Width, int Height, HBRUSH Fill)
        : Screen_(GetDC(nullptr)), Dc_(CreateCompatibleDC(Screen_)),
          Surface_(CreateCompatibleBitmap(Screen_, Width, Height)), Old_(SelectObject(Dc_, Surface_))
    {
        const RECT Whole{0, 0, Width, Height};
        FillRect(Dc_, &Whole, Fill);
    }
    ~TCanvas()
    {
        SelectObject(Dc_, Old_);
        DeleteObject(Surface_);
        DeleteDC(Dc_);
        ReleaseDC(nullptr, Screen_);
    }
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Dc() const { return Dc_; }
    COLORREF Pixel(int X, int Y) const { return GetPixel(Dc_, X, Y); }

private:
    HDC Screen_;
    HDC Dc_;
    HBITMAP Surface_;
    HGDIOBJ Old_;
};
