// The clock displays: time of day, alarm and date. Each reads the host's
// local clock afresh on every expiry; the device keeps no time of its own.

#include "core/device.h"

namespace tamarind::core {

void Device::show_clock_digits(int left, int right, bool blank_left_tens, bool blank_right_tens) {
    if (blank_left_tens) {
        m_display.blank_digit(1);
    } else {
        m_display.set_digit(1, (left / 10) % 10);
    }
    m_display.set_digit(2, left % 10);
    if (blank_right_tens) {
        m_display.blank_digit(3);
    } else {
        m_display.set_digit(3, (right / 10) % 10);
    }
    m_display.set_digit(4, right % 10);
}

void Device::Timer_ClockTimer() {
    const LocalTime now = m_host.local_time();
    int h = now.hour;
    const bool pm = h > 11;
    if (pm) h -= 12;
    m_display.show(Segment::im_panel_time_am, !pm);
    m_display.show(Segment::im_panel_time_pm, pm);
    if (h == 0) h = 12;
    show_clock_digits(h, now.minute, h <= 9, false);
    m_display.toggle(Segment::im_panel_time_colon);
    device_timer(TimerId::Timer_Clock).set_interval(500);
}

void Device::Timer_AlarmTimer() {
    m_display.toggle(Segment::im_panel_time_colon);
    device_timer(TimerId::Timer_Alarm).set_interval(500);
}

void Device::Timer_DateTimer() {
    const LocalTime today = m_host.local_time();
    show_clock_digits(today.month, today.day, today.month <= 9, today.day <= 9);
    m_display.toggle(Segment::im_panel_time_colon);
    device_timer(TimerId::Timer_Date).set_interval(500);
}

}  // namespace tamarind::core
