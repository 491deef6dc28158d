// volume_video_ids.h: resource ids of the volume dialog and the video
// property (colour-space) dialog.
#pragma once

#define IDD_VOLUME_SET 574
#define IDC_VOLUME_SLIDER 1543
#define IDC_VOLUME_VALUE 1588
#define IDD_VIDEO_PRO 518
#define IDC_VIDEO_PRO_GROUP 1196
#define IDC_VIDEO_PRO_LIST 1195
#define IDC_VIDEO_PRO_SET 1013
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
