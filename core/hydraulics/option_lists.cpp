#include "core/hydraulics/option_lists.h"

namespace hydrova {

const std::vector<Option>& systemTypeOptions() {
  static const std::vector<Option> kOptions = {
      {101, "生活冷水管道"},     {102, "生活热水管道"},     {103, "压力排水管道"},
      {104, "消防给水管道"},     {105, "喷淋给水管道"},     {106, "消防水泵吸水管"},
      {107, "消防水泵出水管"},   {108, "生活水泵吸水总管"}, {109, "生活水泵吸水管"},
      {110, "排水泵吸水管"},     {111, "排水泵出水管"},     {112, "水喷雾给水管"},
      {113, "室外泵房水泵进水管"}, {114, "室外泵房水泵出水管"}, {115, "室外长距离管道"},
  };
  return kOptions;
}

const std::vector<Option>& domesticSystemTypeOptions() {
  static const std::vector<Option> kOptions = {{101, "生活冷水管道"}, {102, "生活热水管道"}};
  return kOptions;
}

const std::vector<Option>& gravityDrainageTypeOptions() {
  static const std::vector<Option> kOptions = {
      {201, "重力流非金属污水管"},
      {202, "重力流金属污水管"},
      {203, "重力流非金属雨水及合流管"},
      {204, "重力流金属雨水及合流管"},
  };
  return kOptions;
}

const std::vector<Option>& stackTypeOptions() {
  static const std::vector<Option> kOptions = {
      {1, "伸顶通气厨房"},
      {2, "伸顶通气卫生间"},
      {3, "专用通气管DN75+结合通气管每层连接"},
      {4, "专用通气管DN75+结合通气管隔层连接"},
      {5, "专用通气管DN100+结合通气管每层连接"},
      {6, "专用通气管DN100+结合通气管隔层连接"},
      {7, "主通气管+环形通气管"},
      {8, "自循环通气(专用通气形式)"},
      {9, "自循环通气(环形通气形式)"},
      {10, "特殊单立管:苏维脱系统"},
      {11, "特殊单立管:AD系统(塑料内螺旋管)"},
      {12, "特殊单立管:AD系统(塑料光壁管)"},
      {13, "特殊单立管:CHT、HPS系统(铸铁管)"},
      {14, "特殊单立管:CHT、HPS系统(塑料光壁管)"},
      {15, "特殊单立管:WAB、RDL、XTN系统(铸铁管)"},
      {16, "特殊单立管:SUNS、CJW系统(铸铁管)"},
      {17, "特殊单立管:GY系统(铸铁管)"},
      {18, "特殊单立管:旋流降噪系统(塑料内螺旋管)"},
      {19, "特殊单立管:旋流降噪系统(塑料光壁管)"},
  };
  return kOptions;
}

const std::vector<Option>& buildingTypeOptions() {
  static const std::vector<Option> kOptions = {
      {1, "宿舍(设公用盥洗卫生间)"},
      {2, "工业企业生活间"},
      {3, "公共浴室"},
      {4, "影剧院"},
      {5, "电影院、剧院的化妆间"},
      {6, "体育场馆"},
      {7, "体育场馆的运动员休息室、健身中心的卫生间"},
      {8, "职工食堂、营业餐馆厨房设备"},
      {9, "科研教学实验室"},
      {10, "生产实验室"},
  };
  return kOptions;
}

}  // namespace hydrova
